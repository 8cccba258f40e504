// One gift of the seven-day daily-reward row: its authored day and coins, and the texts
// its widgets show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rb {

struct DailyRewardItemUI {
  static constexpr int kDays = 7;

  // Authored.
  int day = 0;                 // 0-based position in the cycle
  int64_t coinEarnAmount = 0;  // coins of that day
  std::string spriteName;      // the gift's picture

  // Shown.
  std::string lblDay;         // "Day 1" for day 0
  std::string lblEarnAmount;  // "+500"
  std::string sprCoin;        // spriteName, at its natural pixel size
  bool border = false;        // today's gift

  // When the row is created: fills the labels from the authored fields.
  void Set();

  // The seven gifts in cycle order from content/<path>.json ({"gifts": [{"day",
  // "coinEarnAmount", "spriteName"}, ...]}). A gift that is missing, repeated, outside the
  // seven days or negative is logged, and its day keeps the gift the game ships with.
  static std::vector<DailyRewardItemUI> LoadRows(std::string_view path = "daily/DailyReward");
  static std::vector<DailyRewardItemUI> RowsFromJson(const nlohmann::json& j, std::string_view source);
  // The gifts the game ships with (also in content/daily/DailyReward.json).
  static std::vector<DailyRewardItemUI> BuiltInRows();
};

}  // namespace rb
