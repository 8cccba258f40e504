#include "progression/GameCalculator.h"

#include <climits>
#include <cmath>

#include "core/Numbers.h"

namespace rb {

float PowF(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

namespace GameCalculator {

int CalculateExpRequire(int currentLevel) {
  const float level = static_cast<float>(currentLevel);
  const float p = PowF(1.04f, level);
  const float a = p * 0.5f;
  const float b = (level * 0.7f + 1.0f) * 0.5f;
  const float x = (a + b) * 1000.0f;
  // Saturated rather than truncated: past level 389 the requirement leaves the int range,
  // and one that wrapped to a negative number would let every experience gain level up.
  if (!(x < 2147483648.0f)) return INT_MAX;
  if (x < -2147483648.0f) return INT_MIN;
  return FloatToInt(x);
}

float CalculateDodgeChance(float evade) { return 1.0f - 200.0f / (evade + 200.0f); }

float CalculateDamageReduce(float armor) { return 1.0f - 150.0f / (armor + 150.0f); }

float CalculateSpecialNonlinearNumber(int levelNumber, float numMultiply, float weightNum1, float numPow, float weightNum2) {
  const float n = static_cast<float>(levelNumber);
  return (n * numMultiply + 1.0f) * weightNum1 + PowF(numPow, n) * weightNum2;
}

}  // namespace GameCalculator

namespace Calculator {

int64_t CalculateExpRequireLevel(int level) { return GameCalculator::CalculateExpRequire(level); }

int64_t CalculateTotalExpLevel(int level) {
  int64_t total = 0;
  for (int i = 0; i < level; ++i) total += CalculateExpRequireLevel(i);
  return total;
}

}  // namespace Calculator

}  // namespace rb
