/*
 * Computes the pay of a finished match first and credits it in separate steps. Compute only fills
 * in a result and leaves the profile unwritten; Credit and CreditVideoBonus then write it, each
 * guarded by its own flag in that result. The flags belong to the object, so the screen must keep
 * using one result and not compute it again.
 */
#include "progression/MatchRewards.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Log.h"
#include "core/Numbers.h"
#include "progression/GameManager.h"
#include "progression/IngameStat.h"
#include "progression/QuickModeStat.h"
#include "progression/UserData.h"

namespace rb {

namespace {

// Truncation to 64 bits; a total that is not a number of coins pays nothing rather than
// wiping the purse.
int64_t FloatToInt64(float v) {
  // The test comes before the cast because converting a float outside the 64-bit range is
  // undefined; the limit lies just below 2^63.
  if (!std::isfinite(v) || std::fabs(v) >= 9.2e18f) {
    log::Error("Match coins came out as {}; paying 0", v);
    return 0;
  }
  return static_cast<int64_t>(v);
}

}  // namespace

MatchRewards MatchRewards::Compute(const std::vector<IngameStat>& stats, const ParameterContext* player,
                                   const QuickModeStat* stat) {
  MatchRewards r;
  r.won = stat && stat->result == QuickModeResult::Win;
  for (const IngameStat& s : stats) {
    MatchRewardRow row;
    row.type = s.ingameStatType;
    row.spriteName = s.spriteName;
    row.description = s.GetDescription();
    row.dimmed = s.amount <= 0;
    // A row pays or pays nothing: a value that left the int range (and reads as its most
    // negative end) must not take coins away.
    row.coin = std::max(0, s.GetCoinConverted());
    row.exp = std::max(0, s.GetExpConverted());
    r.rowCoin += row.coin;
    r.rowExp += row.exp;
    r.rows.push_back(std::move(row));
  }
  // A copy, so the caller's context keeps its weapon. It is declared outside the if because who
  // points to it in both calls below.
  ParameterContext unarmed;
  if (player) {
    unarmed = *player;
    unarmed.hasWeapon = false;
  }
  const ParameterContext* who = player ? &unarmed : nullptr;
  r.goldMultiply = PlayerParameterManager::GetPlayerParameter(CharacterParameterType::goldIncrease, who, stat);
  r.expMultiply = PlayerParameterManager::GetPlayerParameter(CharacterParameterType::expIncrease, who, stat);
  // The multiplier is an extra share: 0 pays the row sum, and 0.5 turns 1306 into 1959.
  r.totalCoin = std::max<int64_t>(0, FloatToInt64((r.goldMultiply + 1.0f) * static_cast<float>(r.rowCoin)));
  r.totalExp = std::max(0, FloatToInt((r.expMultiply + 1.0f) * static_cast<float>(r.rowExp)));
  return r;
}

int64_t MatchRewards::Credit() {
  if (credited_) return 0;
  credited_ = true;
  UserData::AddCoin(totalCoin);
  const int64_t exp = static_cast<int64_t>(UserData::PlayerExp()) + totalExp;
  UserData::SetPlayerExp(static_cast<int>(std::clamp<int64_t>(exp, 0, INT_MAX)));
  // The level goes up before the achievements are set, so a win at level 5 reports 6.
  if (won) UserData::SetCurrentPlayingLevel(UserData::CurrentPlayingLevel() + 1);
  if (GameManager* gm = GameManager::gInstance()) {
    gm->SetAchievementWeaponProgress(AchievementType::CompleteLevel, UserData::CurrentPlayingLevel());
  }
  return totalCoin;
}

// The bonus comes on top of what Credit pays: 1306 coins add another 6530.
int64_t MatchRewards::CreditVideoBonus() {
  if (videoTaken_) return 0;
  videoTaken_ = true;
  const int64_t bonus = coinEarnByWatchVideo();
  UserData::AddCoin(bonus);
  return bonus;
}

}  // namespace rb
