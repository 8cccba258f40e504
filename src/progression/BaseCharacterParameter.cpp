/*
 * Computes a parameter's value from its level by formula, keeps the level in the persistent store
 * and turns values into display text. The table row for a type gives the name used in JSON and
 * stored keys as well as the shown texts. GetValue is the base of both string methods: one prints
 * the raw value, the other first converts armour and evasion ratings into percentages. Upgrade
 * goes through SetPrefLevel, which clamps, stores and then notifies listeners.
 */
#include "progression/BaseCharacterParameter.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/ContentJson.h"
#include "core/Numbers.h"
#include "engine/store/PersistentStore.h"
#include "progression/GameCalculator.h"
#include "progression/StoredNumbers.h"

namespace rb {

namespace {

using Type = BaseCharacterParameter::CharacterParameterType;

struct ParamInfo {
  std::string_view member;
  std::string_view name;
  std::string_view description;
};
// Rows are indexed by the enumeration's value, so their order must match it. The first column is
// also part of the stored key, unlike the second, which is only shown: "RateOfFire" is stored,
// "ROF" displayed.
constexpr std::array<ParamInfo, BaseCharacterParameter::kTypeCount> kParams{{
    {"Damage", "Damage", "Base damage: {0}"},
    {"RateOfFire", "ROF", "Rate of fire (ROF): {0}"},
    {"CriticalChance", "Crit chance", "Critical chance: {0}"},
    {"CriticalDamage", "Crit damage", "Critical damage: {0}"},
    {"Health", "Health", "Health: {0}"},
    {"Armor", "Armor", "Reduce damage: {0}"},
    {"Evade", "Evade", "Dodge chance: {0}"},
    {"MoveSpeed", "Speed", "Move speed: {0}"},
}};

const ParamInfo& Info(Type t) {
  const int i = static_cast<int>(t);
  if (i < 0 || i >= BaseCharacterParameter::kTypeCount) {
    throw std::out_of_range("parameterType: " + std::to_string(i) + " is not a character parameter type");
  }
  return kParams[i];
}

std::string Percent(float v, std::string_view format) { return FormatNumber(v * 100.0f, format) + "%"; }

}  // namespace

std::string_view BaseCharacterParameter::TypeName(CharacterParameterType type) { return Info(type).member; }

std::optional<BaseCharacterParameter> BaseCharacterParameter::FromJson(const nlohmann::json& j, const std::string& source) {
  std::array<content::EnumName, kTypeCount> names{};
  for (int i = 0; i < kTypeCount; ++i) names[i] = {kParams[i].member, i};
  auto t = content::ReadEnum(j.value("parameterType", nlohmann::json()), names, "character parameter type", source);
  if (!t) return std::nullopt;
  BaseCharacterParameter p;
  p.parameterType = static_cast<Type>(*t);
  content::Read(j, "upgradeID", p.upgradeID, source);
  return p;
}

// Rates and chances come back as fractions, so rate of fire at level 5 is (50 + 100) / 100 = 1.5,
// shown as "150%". Armor and Evade return a rating of 8 per level, not a fraction; it needs
// GameCalculator's conversion before it can be read as a percentage.
float BaseCharacterParameter::GetValue(int level) const {
  const float L = static_cast<float>(level);
  switch (parameterType) {
    case Type::Damage: return L + 15.0f;
    case Type::RateOfFire:
    case Type::MoveSpeed: return static_cast<float>(10 * level + 100) / 100.0f;
    // Starts at 0.05 for level 0 and approaches 1 without a cap: each level removes 3% of the
    // remaining distance, giving about 0.30 at level 10.
    case Type::CriticalChance: return ((1.0f - PowF(0.97f, L)) * 95.0f + 5.0f) / 100.0f;
    case Type::CriticalDamage: return static_cast<float>(10 * level + 150) / 100.0f;
    case Type::Health: return 80.0f * L + 300.0f;
    case Type::Armor:
    case Type::Evade: return 8.0f * L;
  }
  // Reached only for a type outside the eight, where Info throws, so the return below never runs.
  Info(parameterType);  // throws
  return 0;
}

int BaseCharacterParameter::GetUpgradeRequire(int level) {
  return FloatToInt(1000.0f * GameCalculator::CalculateSpecialNonlinearNumber(level, 1.5f, 0.5f, 1.16f, 0.5f));
}

std::string BaseCharacterParameter::PrefKey() const { return "CharacterParameter_" + std::string(TypeName(parameterType)); }

int BaseCharacterParameter::PrefLevel() const { return stored::ReadInt(stored::kParameterLevel, PrefKey() + "_Level"); }

void BaseCharacterParameter::SetPrefLevel(int level) {
  // Out-of-range levels are clamped rather than refused, and the event below is raised even if the
  // stored level stays the same.
  PersistentStore::Current().SetInt(PrefKey() + "_Level", std::clamp(level, 0, stored::kMaxParameterLevel));
  onLevelChange.Invoke();
}

bool BaseCharacterParameter::Upgrade() {
  // Checked first because SetPrefLevel would clamp silently; this way the last level reports false
  // and raises no event.
  if (PrefLevel() >= stored::kMaxParameterLevel) return false;
  SetPrefLevel(PrefLevel() + 1);
  return true;
}

std::string_view BaseCharacterParameter::GetName() const { return Info(parameterType).name; }

std::string BaseCharacterParameter::GetStringBaseValue(int level) const {
  const float v = GetValue(level);
  switch (parameterType) {
    case Type::Damage:
    case Type::Health:
    case Type::Armor:
    case Type::Evade: return FormatNumber(v, "0");
    case Type::RateOfFire:
    case Type::CriticalDamage:
    case Type::MoveSpeed: return Percent(v, "0");
    case Type::CriticalChance: return Percent(v, "0.0");
  }
  return {};
}

// Differs from GetStringBaseValue for Armor and Evade only: at level 5 the base text is the rating
// "40", while this one shows the percentage that rating is worth.
std::string BaseCharacterParameter::GetStringConvertedValue(int level) const {
  const float v = GetValue(level);
  switch (parameterType) {
    case Type::Damage:
    case Type::Health: return FormatNumber(v, "0");
    case Type::Armor: return Percent(GameCalculator::CalculateDamageReduce(v), "0.0");
    case Type::Evade: return Percent(GameCalculator::CalculateDodgeChance(v), "0.0");
    case Type::CriticalChance: return Percent(v, "0.0");
    case Type::RateOfFire:
    case Type::CriticalDamage:
    case Type::MoveSpeed: return Percent(v, "0");
  }
  return {};
}

std::string BaseCharacterParameter::GetDescription(int level) const {
  std::string text(Info(parameterType).description);
  // At level 0, Health reads "Health: 300→[00FF00]380". The colour tag is not closed, which works
  // because {0} ends each description in the table.
  const std::string value = GetStringConvertedValue(level) + "→[00FF00]" + GetStringConvertedValue(level + 1);
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace rb
