/*
 * Supplies the texts and the default stored progress that the mission kinds build on. Progress
 * changes pass through the virtual Progress and SetProgress, so a kind that keeps its count
 * elsewhere overrides those two and inherits the rest.
 */
#include "meta/missions/Mission.h"

#include <array>

#include "core/Log.h"
#include "meta/missions/MissionNumbers.h"
#include "progression/UserData.h"

namespace rb {

namespace {

struct TypeText {
  std::string_view sprite;
  std::string_view description;
};
// Indexed by the numeric value of MissionType, so the rows must stay in the order of that
// enumeration.
constexpr std::array<TypeText, kMissionTypeCount> kTexts{{
    {"mission-login", "Login {0} days"},
    {"mission-kill", "Kill {0} enemy"},
    {"mission-damage", "Deal {0} damages"},
    {"mission-complete-daily", "Complete {0} daily missions"},
    {"mission-headshot", "Perform {0} headshots"},
    {"mission-pickup-Weapon", "Pickup {0} weapons"},
    {"mission-earn-coin", "Earn {0} coins"},
    {"mission-complete-level", "Complete level {0}"},
}};

bool InRange(MissionType t) { return static_cast<int>(t) >= 0 && static_cast<int>(t) < kMissionTypeCount; }

}  // namespace

std::string_view MissionSpriteName(MissionType type) {
  return InRange(type) ? kTexts[static_cast<int>(type)].sprite : std::string_view{};
}

std::string_view MissionDescriptionFormat(MissionType type) {
  return InRange(type) ? kTexts[static_cast<int>(type)].description : std::string_view{};
}

std::string Mission::PrepKey() const { return std::string("TypeOfMission_") + MissionTypeName(type); }

int64_t Mission::Progress() const { return missionnumbers::ReadProgress(PrepKey() + "_Progress"); }

void Mission::SetProgress(int64_t value) {
  missionnumbers::WriteProgress(PrepKey() + "_Progress", value);
  // Raised after the write, so a listener that reads Progress sees the new value.
  OnChange.Invoke();
}

void Mission::UpdateMissionProgress(int64_t amount) {
  SetProgress(missionnumbers::AddSaturated(Progress(), amount));
}

// Checks neither the target nor a taken flag; a kind that pays only once must guard itself, as
// DailyMission does.
void Mission::TakeReward() { UserData::AddCoin(GetReward()); }

std::string Mission::Description() const {
  if (!InRange(type)) {
    log::Error("Why here");
    return {};
  }
  std::string text(MissionDescriptionFormat(type));
  // Only the first {0} is replaced, three characters long: a target of 60 turns "Kill {0} enemy"
  // into "Kill 60 enemy".
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(GetAmount()));
  return text;
}

}  // namespace rb
