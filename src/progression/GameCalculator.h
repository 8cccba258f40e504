// The progression formulas: what a player level costs in experience, the saturating curves
// that turn armour and evasion points into fractions, and the linear-plus-exponential curve
// that prices upgrades, outfits and match rewards. Everything is single precision and every
// float result that becomes an integer is truncated (FloatToInt), so the numbers on the
// screens, in the shop and in the profile agree to the unit.
#pragma once

#include <cstdint>

namespace rb {

// b^e rounded to single precision. The power itself is taken in double and rounded once,
// so every formula that uses it gives the same float on every machine.
float PowF(float base, float exponent);

namespace GameCalculator {
// Experience a player at `currentLevel` needs (more than this) to reach the next level;
// INT_MAX where the curve leaves the int range.
int CalculateExpRequire(int currentLevel);
// Evasion points -> chance to dodge a hit, in [0, 1).
float CalculateDodgeChance(float evade);
// Armour points -> share of damage taken away, in [0, 1).
float CalculateDamageReduce(float armor);
// (n * numMultiply + 1) * weightNum1 + numPow^n * weightNum2.
float CalculateSpecialNonlinearNumber(int levelNumber, float numMultiply, float weightNum1, float numPow, float weightNum2);
}  // namespace GameCalculator

// The designer's view of the experience curve: a few reference levels and running totals.
namespace Calculator {
int64_t CalculateExpRequireLevel(int level);
// Experience from level 0 to `level` (the sum of the requirements of 0 .. level-1); 0 for level <= 0.
int64_t CalculateTotalExpLevel(int level);
constexpr int64_t ExpLevel1 = 1370;
constexpr int64_t ExpLevel10 = 4740;
constexpr int64_t ExpLevel50 = 21553;
constexpr int64_t ExpLevel100 = 60752;
inline int64_t ExpTotalLevel10() { return CalculateTotalExpLevel(10); }
inline int64_t ExpTotalLevel50() { return CalculateTotalExpLevel(50); }
inline int64_t ExpTotalLevel100() { return CalculateTotalExpLevel(100); }
}  // namespace Calculator

}  // namespace rb
