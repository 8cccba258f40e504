// Talents: passive perks bought with talent points (one point per player level). A talent
// has one value per level and may require other talents at given levels first, which makes
// a tree in three branches. Levels live in the PersistentStore; -1 is "not learned".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Event.h"

namespace rb {

class BaseTalent;

enum class TalentBranch : int32_t { Damage = 0, Defense = 1, Utility = 2 };

enum class TalentType : int32_t {
  DamagePunchDamage = 0,
  DamageHeadshotDamage = 1,
  DamageAirDamage = 2,
  DamageMissingHealDamage = 3,
  DamageDistanceDamage = 4,
  DamageFireIncreaseCriticalChance = 5,
  DamageAmmoIncreaseCriticalDamage = 6,
  DefenseIncreaseOutfit = 100,
  DefenseDodgeWhenPunch = 101,
  DefenseDodgeWhenHpLess50Percent = 102,
  DefenseDecreaseDamageTakeWhenLossHeal = 103,
  DefenseHealWhenGotKill = 104,
  DefenseLifeSteal = 105,
  DefenseLifeStealWhenLessHeal = 106,
  DefenseRevival = 107,
  UtilityIncreaseGoldAndExp = 200,
  UtilityIncreaseExpWhenLose = 201,
  UtilityIncreaseExpWhenTakeMuchDamage = 202,
  UtilityIncreaseExpWhenDealMuchDamage = 203,
  UtilityIncreaseGoldWhenWin = 204,
  UtilityIncreaseGoldEachKillGot = 205,
  UtilityIncreaseGoldEachHealWhenEndGame = 206,
};

// Every talent type, in value order.
const std::vector<TalentType>& AllTalentTypes();
// The member's name (its stored key's middle part); throws std::out_of_range for other values.
std::string_view TalentTypeName(TalentType type);
std::optional<TalentType> TalentTypeFromName(std::string_view name);

struct LearnRequire {
  BaseTalent* talentRequire = nullptr;
  int levelRequire = 0;  // talent levels as the player counts them (stored level + 1)
  bool IsEligible() const;
};

class BaseTalent {
 public:
  int talentID = 0;
  TalentBranch talentBranch = TalentBranch::Damage;
  TalentType talentType = TalentType::DamagePunchDamage;
  std::vector<float> talentValues;  // one per level
  std::vector<LearnRequire> learnRequires;
  std::vector<BaseTalent*> childTalents;  // talents that require this one; built at load
  Event<> onLevelChange;

  static constexpr std::string_view HexColor1 = "[FFFFFF]";
  static constexpr std::string_view HexColor2 = "[00FF00]";

  // {"talentID", "talentBranch", "talentType", "talentValues": [...], "learnRequires":
  // [{"talent": <type name>, "level": n}]}. Requirements are resolved by ResolveRequires
  // once every talent is loaded. Nothing (and a log line) for an unknown type.
  static std::optional<BaseTalent> FromJson(const nlohmann::json& j, const std::string& source);
  // Links the authored requirements to the loaded talents (unknown ones are logged and
  // dropped) and builds childTalents.
  static void ResolveRequires(std::vector<BaseTalent*>& talents);

  // "Talents_" + type name.
  std::string PrefKey() const;
  // Stored level: -1 when not learned. A stored value outside [-1, levels] is read as the
  // nearest end (with a log line).
  int PrefTalentLevel() const;
  // Stores the value clamped to [-1, levels], raises onLevelChange, then UserData::onTalentChange.
  void SetPrefTalentLevel(int value);
  int talentMaxLevel() const { return static_cast<int>(talentValues.size()); }

  // Value at a stored level: 0 for -1; out of the list: a log line and 0.
  float GetValue(int level) const;
  float CurrentValue() const { return GetValue(PrefTalentLevel()); }
  bool CanLearn() const;
  bool CanUpgrade() const;
  void UpgradeTalent();
  bool CanDownGrade() const;
  void DowngradeTalent();
  // Back to not learned, and every learned talent that depends on it, recursively.
  void ResetTalent();
  void SetTalentChild();

  std::string_view GetTalentName() const;
  std::string_view GetDescriptionFormat() const;
  std::string GetStringValue(int level) const;
  // The description with every level's value, the current one in green.
  std::string GetTalentDescription(int currentLevel) const;
  // "2/3"
  std::string GetLevelText() const;
  // "Require:\nBrutal Punch level 2\n..."
  std::string GetRequireText() const;

 private:
  struct PendingRequire {
    std::string talent;
    int level = 0;
  };
  std::vector<PendingRequire> pending_;
  std::string source_;
};

}  // namespace rb
