// The level, experience, dodge, armour and price curves against their worked values.
#include <gtest/gtest.h>

#include <climits>

#include "progression/GameCalculator.h"

namespace rb {
namespace {

TEST(GameCalculator, ExperienceRequirementMatchesTheWorkedTable) {
  const std::pair<int, int> cases[] = {{0, 1000}, {1, 1370},  {2, 1740},  {3, 2112},   {4, 2484},  {5, 2858},
                                       {10, 4740}, {20, 8595}, {30, 12621}, {50, 21553}, {100, 60752}};
  for (auto [level, want] : cases) EXPECT_EQ(GameCalculator::CalculateExpRequire(level), want) << "level " << level;
  EXPECT_EQ(Calculator::ExpLevel1, GameCalculator::CalculateExpRequire(1));
  EXPECT_EQ(Calculator::ExpLevel10, GameCalculator::CalculateExpRequire(10));
  EXPECT_EQ(Calculator::ExpLevel50, GameCalculator::CalculateExpRequire(50));
  EXPECT_EQ(Calculator::ExpLevel100, GameCalculator::CalculateExpRequire(100));
  // Past level 389 the requirement leaves the int range: it saturates, so that no
  // experience total can ever exceed it (a wrapped, negative one let every gain level up).
  EXPECT_GT(GameCalculator::CalculateExpRequire(389), 2'000'000'000);
  for (int level : {390, 3000, INT_MAX}) EXPECT_EQ(GameCalculator::CalculateExpRequire(level), INT_MAX) << level;
  EXPECT_EQ(GameCalculator::CalculateExpRequire(INT_MIN), INT_MIN);
}

TEST(GameCalculator, TotalsSumTruncatedTermsIn64Bits) {
  const std::pair<int, int64_t> cases[] = {{-3, 0}, {0, 0}, {1, 1000}, {2, 2370}, {10, 26748}, {50, 530059}, {100, 2401260}};
  for (auto [level, want] : cases) EXPECT_EQ(Calculator::CalculateTotalExpLevel(level), want) << "level " << level;
  EXPECT_EQ(Calculator::ExpTotalLevel100(), 2401260);
}

TEST(GameCalculator, DodgeAndArmourCurvesSaturate) {
  const std::pair<float, float> dodge[] = {{0, 0}, {50, 0.2f}, {200, 0.5f}, {800, 0.8f}};
  for (auto [evade, want] : dodge) EXPECT_FLOAT_EQ(GameCalculator::CalculateDodgeChance(evade), want) << evade;
  const std::pair<float, float> armour[] = {{0, 0}, {50, 0.25f}, {150, 0.5f}, {450, 0.75f}};
  for (auto [armor, want] : armour) EXPECT_FLOAT_EQ(GameCalculator::CalculateDamageReduce(armor), want) << armor;
  EXPECT_LT(GameCalculator::CalculateDodgeChance(1e6f), 1.0f);
}

TEST(GameCalculator, SpecialNonlinearNumber) {
  EXPECT_FLOAT_EQ(GameCalculator::CalculateSpecialNonlinearNumber(1, 20, 0.5f, 1.866f, 0.5f), 11.433f);
  // At n = 0 only the two weights remain.
  EXPECT_FLOAT_EQ(GameCalculator::CalculateSpecialNonlinearNumber(0, 7, 0.25f, 9, 0.5f), 0.75f);
}

}  // namespace
}  // namespace rb
