/*
 * Builds the week's gifts by laying the authored JSON entries over a complete built-in set, so
 * callers get kDays rows in cycle order whatever the file holds. LoadRows handles the file and
 * RowsFromJson checks each entry. Neither fills the label texts; Set has to run on each row before
 * it is shown.
 */
#include "meta/daily/DailyRewardItemUI.h"

#include <array>

#include "core/ContentJson.h"
#include "core/Log.h"
#include "core/Resources.h"

namespace rb {

void DailyRewardItemUI::Set() {
  lblDay = "Day " + std::to_string(day + 1);
  lblEarnAmount = "+" + std::to_string(coinEarnAmount);
  sprCoin = spriteName;
}

std::vector<DailyRewardItemUI> DailyRewardItemUI::BuiltInRows() {
  static constexpr std::array<int64_t, kDays> kCoins{500, 800, 1200, 1600, 2000, 2500, 6000};
  std::vector<DailyRewardItemUI> rows(kDays);
  for (int d = 0; d < kDays; ++d) {
    rows[d].day = d;
    rows[d].coinEarnAmount = kCoins[d];
    // Day 0 gets "daily-gift-coins-1" and day 5 "daily-gift-coins-6"; day 6, the last, gets the
    // chest.
    rows[d].spriteName = d == kDays - 1 ? "daily-gift-chest" : "daily-gift-coins-" + std::to_string(d + 1);
  }
  return rows;
}

std::vector<DailyRewardItemUI> DailyRewardItemUI::LoadRows(std::string_view path) {
  auto j = resources::LoadJson(path);
  if (!j) {
    log::Error("{}: the daily gifts could not be read; offering the built-in gifts", path);
    return BuiltInRows();
  }
  return RowsFromJson(*j, path);
}

std::vector<DailyRewardItemUI> DailyRewardItemUI::RowsFromJson(const nlohmann::json& j, std::string_view source) {
  std::vector<DailyRewardItemUI> rows = BuiltInRows();
  // The key is tested first because operator[] on a const json object must not be given a key that
  // is absent.
  const nlohmann::json* gifts = j.is_object() && j.contains("gifts") ? &j["gifts"] : nullptr;
  if (!gifts || !gifts->is_array()) {
    log::Error("{}: \"gifts\" must be a list of {} gifts; offering the built-in gifts", source, kDays);
    return rows;
  }
  std::array<bool, kDays> authored{};
  for (const nlohmann::json& g : *gifts) {
    DailyRewardItemUI row;
    // The field's default of 0 is a real day. With -1, an entry that leaves the day unset is
    // dropped by the range check instead of taking the first day's place.
    row.day = -1;
    content::Read(g, "day", row.day, source);
    content::Read(g, "coinEarnAmount", row.coinEarnAmount, source);
    content::Read(g, "spriteName", row.spriteName, source);
    // This test has to come before authored and rows are indexed with the day.
    if (row.day < 0 || row.day >= kDays) {
      log::Warn("{}: a gift for day {} lies outside the {}-day cycle; skipped", source, row.day, kDays);
      continue;
    }
    if (authored[row.day]) {
      log::Warn("{}: day {} has a second gift; skipped", source, row.day);
      continue;
    }
    if (row.coinEarnAmount < 0) {
      log::Warn("{}: day {} pays {} coins; a gift cannot take coins away; skipped", source, row.day, row.coinEarnAmount);
      continue;
    }
    // Marked only once the entry has passed the checks, so a rejected one doesn't block a later
    // good entry for the same day. Among good entries for one day, the first wins.
    authored[row.day] = true;
    rows[row.day] = std::move(row);
  }
  for (int d = 0; d < kDays; ++d) {
    if (!authored[d]) log::Warn("{}: day {} has no gift; it keeps the built-in {} coins", source, d, rows[d].coinEarnAmount);
  }
  return rows;
}

}  // namespace rb
