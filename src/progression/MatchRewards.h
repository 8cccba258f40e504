// What a finished match pays, as the end screen computes and credits it: each statistics
// row turned into coins and experience, the totals multiplied by the player's reward
// multipliers, credited to the profile, the level raised after a win, and the weapon
// achievements of type CompleteLevel brought up to date.
//
// Mission progress is not reported from here (missions build on this folder, not the other
// way round): Credit and CreditVideoBonus return the coins the caller reports as EarnCoin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fight/StatTypes.h"
#include "progression/PlayerParameterManager.h"

namespace rb {

class IngameStat;
struct QuickModeStat;

struct MatchRewardRow {
  IngameStatType type = IngameStatType::CompleteLevel;
  std::string spriteName;
  std::string description;
  bool dimmed = false;  // amount <= 0: the screen draws the description at alpha 0.2
  int coin = 0;
  int exp = 0;
};

class MatchRewards {
 public:
  static constexpr int kVideoMultiply = 5;

  std::vector<MatchRewardRow> rows;
  bool won = false;
  float goldMultiply = 0;   // the player's goldIncrease
  float expMultiply = 0;    // the player's expIncrease
  int64_t rowCoin = 0;      // the rows' sums before the multipliers
  int64_t rowExp = 0;
  int64_t totalCoin = 0;    // what the match pays
  int totalExp = 0;

  // The rows in display order and the multipliers of the player (`player` is the player's
  // stickman as the formulas see it, unarmed; null for none).
  static MatchRewards Compute(const std::vector<IngameStat>& stats, const ParameterContext* player, const QuickModeStat* stat);

  // Credits coins and experience (the experience may raise the player level by one), raises
  // the playing level after a win, and sets the CompleteLevel weapon achievements to the
  // playing level. Once per result; returns the coins to report as EarnCoin (0 if credited
  // already).
  int64_t Credit();
  bool credited() const { return credited_; }

  // The rewarded video was watched: five times the credited coins, once per end screen.
  // Returns the coins to report as EarnCoin (0 when already taken).
  int64_t CreditVideoBonus();
  bool videoTaken() const { return videoTaken_; }

  int64_t coinEarnByWatchVideo() const { return totalCoin * kVideoMultiply; }
  int64_t expEarnByWatchVideo() const { return static_cast<int64_t>(totalExp) * kVideoMultiply; }
  // "+1306", "+2287", "+6530", "+11435".
  std::string CoinLabel() const { return "+" + std::to_string(totalCoin); }
  std::string ExpLabel() const { return "+" + std::to_string(totalExp); }
  std::string VideoCoinLabel() const { return "+" + std::to_string(coinEarnByWatchVideo()); }
  std::string VideoExpLabel() const { return "+" + std::to_string(expEarnByWatchVideo()); }

 private:
  bool credited_ = false;
  bool videoTaken_ = false;
};

}  // namespace rb
