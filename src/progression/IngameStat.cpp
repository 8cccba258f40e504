/*
 * Turns one match counter into its end-screen text, coins and experience. A row is parsed with
 * only its type and sprite name; level and amount are filled in during the match and must both be
 * set before the conversions are read. Each conversion picks its formula by type and truncates
 * once, at the end.
 */
#include "progression/IngameStat.h"

#include <array>

#include "core/ContentJson.h"
#include "core/Numbers.h"
#include "progression/GameCalculator.h"

namespace rb {

namespace {
// The numbers must equal the IngameStatType values, because the code casts between the two in both
// directions.
constexpr std::array<content::EnumName, 4> kTypeNames{{{"CompleteLevel", 0}, {"Kill", 1}, {"Damage", 2}, {"Headshot", 3}}};
}

std::string_view IngameStatTypeName(IngameStatType type) { return content::EnumToName(static_cast<int>(type), kTypeNames); }

std::optional<IngameStat> IngameStat::FromJson(const nlohmann::json& j, const std::string& source) {
  IngameStat s;
  auto t = content::ReadEnum(j.value("ingameStatType", nlohmann::json()), kTypeNames, "statistics row type", source);
  if (!t) return std::nullopt;
  s.ingameStatType = static_cast<IngameStatType>(*t);
  content::Read(j, "spriteName", s.spriteName, source);
  return s;
}

// The level row prints the level and ignores amount, so its text is the same whether or not the
// level was completed.
std::string IngameStat::GetDescription() const {
  switch (ingameStatType) {
    case IngameStatType::CompleteLevel: return "Complete level " + std::to_string(level);
    case IngameStatType::Kill: return "Kill: " + std::to_string(amount);
    case IngameStatType::Damage: return "Damage: " + std::to_string(amount);
    case IngameStatType::Headshot: return "Headshot: " + std::to_string(amount);
  }
  return {};
}

// The products are written in the order the reward table gives them: in single precision
// the order decides the last unit after truncation.
int IngameStat::GetCoinConverted() const {
  const float L = static_cast<float>(level);
  const float A = static_cast<float>(amount);
  switch (ingameStatType) {
    case IngameStatType::CompleteLevel: {
      // Here amount is only a flag: 2 pays the same as 1.
      if (amount <= 0) return 0;
      const float n = GameCalculator::CalculateSpecialNonlinearNumber(level, 0.6f, 0.5f, 1.03f, 0.5f);
      return FloatToInt(CoinEarnMultiply * (50.0f * n + 500.0f));
    }
    case IngameStatType::Kill:
      return FloatToInt(CoinEarnMultiply * static_cast<float>(150 * amount) * (1.0f + 0.01f * L));
    case IngameStatType::Damage:
      // Unlike the other rows, damage pays less per point as the level rises: the factor is about
      // 0.95 at level 5 and 0.37 at level 100.
      return FloatToInt(CoinEarnMultiply * A * 1.2f * PowF(0.99f, L));
    case IngameStatType::Headshot:
      return FloatToInt(CoinEarnMultiply * static_cast<float>(80 * amount) * (1.0f + 0.005f * L));
  }
  return 0;
}

// At level 5, the same counts give 700, 630, 855 and 102 experience.
int IngameStat::GetExpConverted() const {
  const float L = static_cast<float>(level);
  const float A = static_cast<float>(amount);
  switch (ingameStatType) {
    case IngameStatType::CompleteLevel:
      if (amount <= 0) return 0;
      return FloatToInt(40.0f * L + 500.0f);
    case IngameStatType::Kill:
      return FloatToInt((1.0f + 0.01f * L) * static_cast<float>(200 * amount));
    case IngameStatType::Damage:
      return FloatToInt(A * 1.5f * PowF(0.99f, L));
    case IngameStatType::Headshot:
      return FloatToInt((1.0f + 0.005f * L) * static_cast<float>(100 * amount));
  }
  return 0;
}

}  // namespace rb
