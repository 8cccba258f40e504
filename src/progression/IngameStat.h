// One statistics row of a match (level completed, kills, damage dealt, headshots) and what
// it pays at the end: coins and experience by fixed formulas that grow with the level.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "fight/StatTypes.h"

namespace rb {

std::string_view IngameStatTypeName(IngameStatType type);

class IngameStat {
 public:
  static constexpr float CoinEarnMultiply = 0.7f;
  static constexpr float ExpEarnMultiply = 1.0f;

  IngameStatType ingameStatType = IngameStatType::CompleteLevel;
  std::string spriteName;
  int level = 0;   // the quick-mode level of the match
  int amount = 0;  // this match's count

  // Nothing (and a log line) when the type is unknown.
  static std::optional<IngameStat> FromJson(const nlohmann::json& j, const std::string& source);

  void Reset() { amount = 0; }
  void SetLevel(int value) { level = value; }
  bool IsCompleted() const { return amount > 0; }
  // "Complete level 5", "Kill: 3", "Damage: 600", "Headshot: 1".
  std::string GetDescription() const;
  int GetCoinConverted() const;
  int GetExpConverted() const;
};

}  // namespace rb
