/*
 * Converts between an AdsEvent number and its network, format and stage, using arithmetic on
 * blocks of 40 and 8. The tables must keep the enumeration's order, since positions in them are
 * the digits of that number.
 */
#include "services/AdsEvent.h"

#include <array>

namespace rb {

namespace {
constexpr std::array<const char*, 3> kNetworks = {"max", "admob", "gam"};
// The fourth and fifth slots differ by network: slot 3 is MRec on MAX but AOA on the others.
constexpr std::array<std::array<AdsFormat, 5>, 3> kFormats = {{
    {AdsFormat::Reward, AdsFormat::Inter, AdsFormat::Banner, AdsFormat::MRec, AdsFormat::AOA},
    {AdsFormat::Reward, AdsFormat::Inter, AdsFormat::Banner, AdsFormat::AOA, AdsFormat::Native},
    {AdsFormat::Reward, AdsFormat::Inter, AdsFormat::Banner, AdsFormat::AOA, AdsFormat::Native},
}};
constexpr std::array<const char*, 8> kStages = {"load", "loaded", "loadfail", "show", "showed", "showfail", "click", "impression"};

const char* FormatWord(AdsFormat f) {
  switch (f) {
    case AdsFormat::Reward: return "reward";
    case AdsFormat::Inter: return "inter";
    case AdsFormat::Banner: return "banner";
    case AdsFormat::MRec: return "mrec";
    case AdsFormat::AOA: return "aoa";
    case AdsFormat::Native: return "native";
  }
  return "";
}
}  // namespace

std::optional<std::string> AdsEventName(AdsEvent e) {
  const int v = static_cast<int>(e);
  if (v < 0 || v >= kAdsEventCount) return std::nullopt;
  // For 67: network 1, format slot 27 / 8 = 3, stage 3, giving "ad_aoa_show_admob".
  const int net = v / 40, format = (v % 40) / 8, stage = v % 8;
  return std::string("ad_") + FormatWord(kFormats[net][format]) + "_" + kStages[stage] + "_" + kNetworks[net];
}

std::optional<AdsEvent> MakeAdsEvent(AdsNetwork network, AdsFormat format, AdsStage stage) {
  const int net = static_cast<int>(network);
  for (int f = 0; f < 5; ++f) {
    // GAM, Native, Load gives 2 * 40 + 4 * 8 + 0 = 112.
    if (kFormats[net][f] == format) return static_cast<AdsEvent>(net * 40 + f * 8 + static_cast<int>(stage));
  }
  return std::nullopt;
}

}  // namespace rb
