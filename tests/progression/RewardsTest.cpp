// Statistics rows, the end-of-match totals and what they credit to the profile.
#include <gtest/gtest.h>

#include <climits>

#include "ProgressionTestSupport.h"
#include "progression/IngameStat.h"
#include "progression/MatchRewards.h"
#include "progression/StoredNumbers.h"
#include "progression/UserData.h"

namespace rb {
namespace {

class RewardsTest : public test::ProgressionTest {
 protected:
  void SetUp() override {
    test::ProgressionTest::SetUp();
    PlayerParameterManager::Load(*gm);
  }
  // A match at `level` as the match driver leaves the rows.
  void Play(int level, QuickModeResult result, int kills, int damage, int headshots) {
    UserData::SetCurrentPlayingLevel(level);
    gm->ResetAllIngameStat();
    gm->SetIngameStatLevel(level);
    gm->SetIngameStatValue(IngameStatType::CompleteLevel, result == QuickModeResult::Win ? level : 0);
    gm->AddIngameStatValue(IngameStatType::Kill, kills);
    gm->AddIngameStatValue(IngameStatType::Damage, damage);
    gm->AddIngameStatValue(IngameStatType::Headshot, headshots);
    QuickModeManager::stat.result = result;
  }
  MatchRewards Compute() {
    ParameterContext player;
    return MatchRewards::Compute(gm->ingameStats, &player, &QuickModeManager::stat);
  }
};

TEST(IngameStat, RowValuesByLevelAndAmount) {
  struct Case {
    IngameStatType type;
    int level, amount, coin, exp;
  };
  const Case cases[] = {
      {IngameStatType::CompleteLevel, 5, 5, 440, 700}, {IngameStatType::Kill, 5, 3, 330, 630},
      {IngameStatType::Damage, 5, 600, 479, 855},      {IngameStatType::Headshot, 5, 1, 57, 102},
      {IngameStatType::CompleteLevel, 1, 1, 396, 540}, {IngameStatType::CompleteLevel, 9, 0, 0, 0},
      {IngameStatType::Damage, 5, 0, 0, 0},            {IngameStatType::Kill, 0, 2, 210, 400},
  };
  for (const Case& c : cases) {
    IngameStat s;
    s.ingameStatType = c.type;
    s.level = c.level;
    s.amount = c.amount;
    EXPECT_EQ(s.GetCoinConverted(), c.coin) << IngameStatTypeName(c.type) << " L" << c.level << " A" << c.amount;
    EXPECT_EQ(s.GetExpConverted(), c.exp) << IngameStatTypeName(c.type) << " L" << c.level << " A" << c.amount;
  }
  // The level row pays by level, whatever its amount once above 0.
  IngameStat a, b;
  a.level = b.level = 12;
  a.amount = 1;
  b.amount = 12;
  EXPECT_EQ(a.GetCoinConverted(), b.GetCoinConverted());
  EXPECT_EQ(a.GetDescription(), "Complete level 12");
  b.ingameStatType = IngameStatType::Headshot;
  EXPECT_EQ(b.GetDescription(), "Headshot: 12");
}

TEST_F(RewardsTest, LevelFiveWinPaysTheWorkedTotalsAndAdvancesTheLevel) {
  Play(5, QuickModeResult::Win, 3, 600, 1);
  MatchRewards r = Compute();
  EXPECT_EQ(r.rowCoin, 1306);
  EXPECT_EQ(r.rowExp, 2287);
  EXPECT_EQ(r.totalCoin, 1306);
  EXPECT_EQ(r.totalExp, 2287);
  EXPECT_EQ(r.VideoCoinLabel(), "+6530");
  ASSERT_EQ(r.rows.size(), 4u);
  EXPECT_EQ(r.rows[2].description, "Damage: 600");
  UserData::SetCoin(100);
  EXPECT_EQ(r.Credit(), 1306);  // reported to the missions by the caller
  EXPECT_EQ(r.Credit(), 0);     // a result is credited once
  EXPECT_EQ(UserData::Coin(), 1406);
  EXPECT_EQ(UserData::PlayerLevel(), 2);  // 2287 > 1370: one level, experience back to 0
  EXPECT_EQ(UserData::PlayerExp(), 0);
  EXPECT_EQ(UserData::CurrentPlayingLevel(), 6);
  EXPECT_EQ(gm->achievementWeapons[2].Progress(), 6);  // CompleteLevel follows the advanced level
}

TEST_F(RewardsTest, LevelOneWinAndLoss) {
  Play(1, QuickModeResult::Win, 0, 0, 0);
  MatchRewards win = Compute();
  EXPECT_EQ(win.totalCoin, 396);
  EXPECT_EQ(win.totalExp, 540);
  win.Credit();
  EXPECT_EQ(UserData::CurrentPlayingLevel(), 2);

  Play(2, QuickModeResult::Lose, 0, 0, 0);
  MatchRewards loss = Compute();
  EXPECT_EQ(loss.totalCoin, 0);
  EXPECT_EQ(loss.totalExp, 0);
  for (const MatchRewardRow& row : loss.rows) EXPECT_TRUE(row.dimmed);
  loss.Credit();
  EXPECT_EQ(UserData::CurrentPlayingLevel(), 2);
  EXPECT_EQ(UserData::Coin(), 396);
}

TEST_F(RewardsTest, MultipliersScaleTheTotalsAndTheVideoPaysFiveTimesOnce) {
  UserData::SetPlayerLevel(3);
  gm->GetTalent(TalentType::UtilityIncreaseGoldAndExp)->SetPrefTalentLevel(1);  // +20 %
  Play(5, QuickModeResult::Win, 3, 600, 1);
  MatchRewards r = Compute();
  EXPECT_FLOAT_EQ(r.goldMultiply, 0.2f);
  EXPECT_EQ(r.totalCoin, 1567);  // trunc(1.2 x 1306)
  EXPECT_EQ(r.totalExp, 2744);   // trunc(1.2 x 2287)
  r.Credit();
  EXPECT_EQ(r.CreditVideoBonus(), 5 * 1567);
  EXPECT_EQ(r.CreditVideoBonus(), 0);
  EXPECT_EQ(UserData::Coin(), 6 * 1567);
}

// A stored playing level of INT_MAX paid 1.8 billion coins for a lost match; the level now
// reads as the last one, whose match pays what the rules pay there, and a row whose value
// leaves the int range pays nothing rather than a debt.
TEST_F(RewardsTest, AMatchPaysWhatTheRulesPayAtTheLastLevelAndNeverTakesCoins) {
  store().SetInt("CurrentLevel", INT_MAX);
  const int level = UserData::CurrentPlayingLevel();
  EXPECT_EQ(level, stored::kMaxPlayingLevel);
  UserData::SetCoin(100);
  Play(level, QuickModeResult::Lose, 3, 5000, 2);
  MatchRewards lost = Compute();
  EXPECT_GT(lost.totalCoin, 0);
  EXPECT_LT(lost.totalCoin, 10'000);
  Play(level, QuickModeResult::Win, 3, 5000, 2);
  MatchRewards won = Compute();
  EXPECT_LT(won.totalCoin, 100'000'000) << "the level row at the last level";
  won.Credit();
  EXPECT_EQ(UserData::Coin(), 100 + won.totalCoin);
  EXPECT_EQ(UserData::CurrentPlayingLevel(), stored::kMaxPlayingLevel) << "no level past the last";

  gm->SetIngameStatLevel(INT_MAX);  // as an older build could leave the rows
  MatchRewards wild = Compute();
  for (const MatchRewardRow& row : wild.rows) EXPECT_GE(row.coin, 0) << IngameStatTypeName(row.type);
  EXPECT_GE(wild.totalCoin, 0);
}

}  // namespace
}  // namespace rb
