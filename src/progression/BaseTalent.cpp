/*
 * Loads talents from JSON, links them into a dependency tree and manages their stored levels and
 * display texts. FromJson keeps requirements only as names; ResolveRequires must run once all
 * talents exist to turn them into pointers and fill childTalents. From then on the talents point
 * at each other, so they must keep their addresses. The stored level is an index into
 * talentValues, with -1 for not learned, and level changes go through SetPrefTalentLevel, which
 * clamps, stores and raises the talent's own event and then the global one.
 */
#include "progression/BaseTalent.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/ContentJson.h"
#include "core/Log.h"
#include "core/Numbers.h"
#include "engine/store/PersistentStore.h"
#include "progression/GameManager.h"
#include "progression/StoredNumbers.h"
#include "progression/UserData.h"

namespace rb {

namespace {

// The member text identifies a talent in JSON and in its stored key, so changing it cuts off
// levels already saved. The name and description are only for display and can be reworded, as long
// as {0} stays where the values belong.
struct TalentInfo {
  TalentType type;
  std::string_view member;
  std::string_view name;
  std::string_view description;
  bool percent;             // shown as value x 100
  std::string_view format;  // number format of a shown value
};

constexpr std::array<TalentInfo, 22> kTalents{{
    {TalentType::DamagePunchDamage, "DamagePunchDamage", "Brutal Punch", "Increase {0}% punch DMG", true, "0"},
    {TalentType::DamageHeadshotDamage, "DamageHeadshotDamage", "Headshot Damage", "Increase {0}% headshot DMG", true, "0"},
    {TalentType::DamageAirDamage, "DamageAirDamage", "Mid-Air Strike", "Increase {0}% DMG while air", true, "0"},
    {TalentType::DamageMissingHealDamage, "DamageMissingHealDamage", "Rampant",
     "Increase {0}% DMG for every 1% total HP lost", true, "0.0"},
    {TalentType::DamageDistanceDamage, "DamageDistanceDamage", "Sniper Bullet",
     "Increase {0}% DMG for every 1m bullet traveled", true, "0.0"},
    {TalentType::DamageFireIncreaseCriticalChance, "DamageFireIncreaseCriticalChance", "Lucky Shot",
     "Get {0}% critical chance for every 1 bullet shoot (reset after getting critical shot)", true, "0"},
    {TalentType::DamageAmmoIncreaseCriticalDamage, "DamageAmmoIncreaseCriticalDamage", "Lucky Damage",
     "Increase critical DMG with less ammo (maximum at {0}% at 1 bullet)", true, "0"},
    {TalentType::DefenseIncreaseOutfit, "DefenseIncreaseOutfit", "Outfit Booster", "Increase outfit attributes by {0}%", true,
     "0"},
    {TalentType::DefenseDodgeWhenPunch, "DefenseDodgeWhenPunch", "Dodge Master",
     "Increase {0}% dodge chance without equipping weapon", true, "0"},
    {TalentType::DefenseDodgeWhenHpLess50Percent, "DefenseDodgeWhenHpLess50Percent", "Safety Dodge",
     "Increase {0}% dodge chance when current HP less than 50%", true, "0"},
    {TalentType::DefenseDecreaseDamageTakeWhenLossHeal, "DefenseDecreaseDamageTakeWhenLossHeal", "Backup Armor",
     "Decrease {0}% DMG taken for every 1% total HP lost", true, "0.0"},
    {TalentType::DefenseHealWhenGotKill, "DefenseHealWhenGotKill", "Heavy Recover", "Restore {0}% max HP when get 1 kill", true,
     "0"},
    {TalentType::DefenseLifeSteal, "DefenseLifeSteal", "LifeSteal", "Get {0}% lifesteal", true, "0"},
    {TalentType::DefenseLifeStealWhenLessHeal, "DefenseLifeStealWhenLessHeal", "Berserker",
     "Get {0}% lifesteal for every 1% total HP lost", true, "0.0"},
    {TalentType::DefenseRevival, "DefenseRevival", "Revival", "Get {0} free revival after dead", false, "0"},
    {TalentType::UtilityIncreaseGoldAndExp, "UtilityIncreaseGoldAndExp", "Premium Membership",
     "Gold and EXP gained increase by {0}%", true, "0"},
    {TalentType::UtilityIncreaseExpWhenLose, "UtilityIncreaseExpWhenLose", "Exp Encourage",
     "When losing the match, EXP gained increase by {0}%", true, "0"},
    {TalentType::UtilityIncreaseExpWhenTakeMuchDamage, "UtilityIncreaseExpWhenTakeMuchDamage", "Exp Endure",
     "When ending the match, each 500 DMG taken EXP gained increase by {0}%", true, "0"},
    {TalentType::UtilityIncreaseExpWhenDealMuchDamage, "UtilityIncreaseExpWhenDealMuchDamage", "Exp Damage",
     "When ending the match, each 500 DMG dealt EXP gained increase by {0}%", true, "0"},
    {TalentType::UtilityIncreaseGoldWhenWin, "UtilityIncreaseGoldWhenWin", "Gold Win",
     "When winning the match, Gold gained increase by {0}%", true, "0"},
    {TalentType::UtilityIncreaseGoldEachKillGot, "UtilityIncreaseGoldEachKillGot", "Gold Kill",
     "When ending the match, every 1 kill got Gold gained increase by {0}%", true, "0"},
    {TalentType::UtilityIncreaseGoldEachHealWhenEndGame, "UtilityIncreaseGoldEachHealWhenEndGame", "Gold Survival",
     "When ending the match, each 1% max HP left Gold gained increase by {0}%", true, "0.0"},
}};

// Searches instead of indexing because the enumeration has gaps: the branches start at 0, 100 and
// 200.
const TalentInfo& Info(TalentType type) {
  for (const TalentInfo& t : kTalents) {
    if (t.type == type) return t;
  }
  throw std::out_of_range("talentType: " + std::to_string(static_cast<int>(type)) + " is not a talent type");
}

constexpr std::array<content::EnumName, 3> kBranchNames{{{"Damage", 0}, {"Defense", 1}, {"Utility", 2}}};

}  // namespace

const std::vector<TalentType>& AllTalentTypes() {
  static const std::vector<TalentType> all = [] {
    std::vector<TalentType> v;
    for (const TalentInfo& t : kTalents) v.push_back(t.type);
    return v;
  }();
  return all;
}

std::string_view TalentTypeName(TalentType type) { return Info(type).member; }

std::optional<TalentType> TalentTypeFromName(std::string_view name) {
  for (const TalentInfo& t : kTalents) {
    if (t.member == name) return t.type;
  }
  return std::nullopt;
}

// The stored level is one below the level players count, hence the + 1: a requirement of level 2
// is met from stored level 1 on. An unlearned talent counts as level 0.
bool LearnRequire::IsEligible() const { return talentRequire && talentRequire->PrefTalentLevel() + 1 >= levelRequire; }

std::optional<BaseTalent> BaseTalent::FromJson(const nlohmann::json& j, const std::string& source) {
  BaseTalent t;
  t.source_ = source;
  content::Read(j, "talentID", t.talentID, source);
  if (auto it = j.find("talentBranch"); it != j.end()) {
    // An unrecognised branch does not reject the talent; it keeps the default, Damage. Only an
    // unknown type does that, since the type forms the stored key.
    if (auto b = content::ReadEnum(*it, kBranchNames, "talent branch", source)) t.talentBranch = static_cast<TalentBranch>(*b);
  }
  std::optional<TalentType> type;
  if (auto it = j.find("talentType"); it != j.end() && it->is_string()) type = TalentTypeFromName(it->get<std::string>());
  if (!type) {
    log::Warn("{}: talentType {} is not a talent type; talent skipped", source, j.value("talentType", nlohmann::json()).dump());
    return std::nullopt;
  }
  t.talentType = *type;
  if (auto it = j.find("talentValues"); it != j.end() && it->is_array()) {
    for (const auto& v : *it) {
      if (v.is_number()) {
        // Values are appended in order, so a skipped entry moves the later ones down: [0.1, "x",
        // 0.3] gives two levels, with 0.3 at stored level 1.
        t.talentValues.push_back(v.get<float>());
      } else {
        log::Warn("{}: talent value {} is not a number; left out", source, v.dump());
      }
    }
  }
  if (auto it = j.find("learnRequires"); it != j.end() && it->is_array()) {
    for (const auto& r : *it) {
      // The required talent may not be loaded yet, so only its name and level are kept until
      // ResolveRequires.
      PendingRequire p;
      content::Read(r, "talent", p.talent, source);
      content::Read(r, "level", p.level, source);
      t.pending_.push_back(std::move(p));
    }
  }
  return t;
}

void BaseTalent::ResolveRequires(std::vector<BaseTalent*>& talents) {
  // Old links are cleared first, while pending_ is kept, so the method can run again on a new set
  // of talents without doubling entries.
  for (BaseTalent* t : talents) {
    t->learnRequires.clear();
    t->childTalents.clear();
  }
  for (BaseTalent* t : talents) {
    for (const PendingRequire& p : t->pending_) {
      auto it = std::find_if(talents.begin(), talents.end(), [&](const BaseTalent* o) {
        // An unknown name yields an empty optional, which equals no talent's type, so it ends up
        // in the same warning as a talent that is not loaded.
        return TalentTypeFromName(p.talent) == o->talentType;
      });
      // A talent that required itself could never be learned first, so that link is dropped too.
      if (it == talents.end() || *it == t) {
        log::Warn("{}: requirement \"{}\" is not another loaded talent; dropped", t->source_, p.talent);
        continue;
      }
      t->learnRequires.push_back({*it, p.level});
    }
  }
  for (BaseTalent* t : talents) t->SetTalentChild();
}

std::string BaseTalent::PrefKey() const { return "Talents_" + std::string(TalentTypeName(talentType)); }

int BaseTalent::PrefTalentLevel() const {
  // The upper bound is the last index of talentValues: three values allow stored levels -1 to 2.
  // With no values the bound is -1, so the talent stays unlearned.
  return stored::ReadInt(stored::kTalentLevel.WithHi(talentMaxLevel() - 1), PrefKey() + "_Level");
}

void BaseTalent::SetPrefTalentLevel(int value) {
  // Both events follow the store, so handlers that read the level already see the new one. They
  // are raised even when clamping leaves the level unchanged.
  PersistentStore::Current().SetInt(PrefKey() + "_Level", std::clamp(value, -1, talentMaxLevel() - 1));
  onLevelChange.Invoke();
  UserData::onTalentChange.Invoke();
}

float BaseTalent::GetValue(int level) const {
  // Not learned is a normal state, so it is answered before the range check and logs no error.
  if (level == -1) return 0;
  if (level >= 0 && level < talentMaxLevel()) return talentValues[level];
  log::Error("Talent \"{}\" has no value for level {}", GetTalentName(), level);
  return 0;
}

// A talent without requirements can be learned, since all_of is true for an empty list.
bool BaseTalent::CanLearn() const {
  return std::all_of(learnRequires.begin(), learnRequires.end(), [](const LearnRequire& r) { return r.IsEligible(); });
}

// Needs a running GameManager, a free talent point and a level still to gain. Requirements are not
// looked at here; CanLearn answers for those.
bool BaseTalent::CanUpgrade() const {
  const GameManager* gm = GameManager::gInstance();
  if (!gm || gm->TalentPointLeft() <= 0) return false;
  return PrefTalentLevel() < talentMaxLevel() - 1;
}

void BaseTalent::UpgradeTalent() {
  if (CanUpgrade()) SetPrefTalentLevel(PrefTalentLevel() + 1);
}

bool BaseTalent::CanDownGrade() const { return PrefTalentLevel() >= 0; }

void BaseTalent::DowngradeTalent() {
  // Going down from stored level 0 gives -1, which unlearns the talent.
  if (PrefTalentLevel() >= 0) SetPrefTalentLevel(PrefTalentLevel() - 1);
}

void BaseTalent::ResetTalent() {
  // An unlearned talent ends the descent, so its children are not visited through it.
  if (PrefTalentLevel() == -1) return;
  // Stored before the recursion, so a child reached by several paths, or a circle of requirements,
  // meets the check above and stops.
  SetPrefTalentLevel(-1);
  for (BaseTalent* child : childTalents) child->ResetTalent();
}

void BaseTalent::SetTalentChild() {
  for (const LearnRequire& r : learnRequires) {
    // The search keeps a child from being listed twice when it names the same requirement more
    // than once.
    if (r.talentRequire && std::find(r.talentRequire->childTalents.begin(), r.talentRequire->childTalents.end(), this) ==
                               r.talentRequire->childTalents.end()) {
      r.talentRequire->childTalents.push_back(this);
    }
  }
}

std::string_view BaseTalent::GetTalentName() const { return Info(talentType).name; }

std::string_view BaseTalent::GetDescriptionFormat() const { return Info(talentType).description; }

std::string BaseTalent::GetStringValue(int level) const {
  const TalentInfo& info = Info(talentType);
  const float v = GetValue(level);
  // The result carries no percent sign because the description has it: 0.15 becomes "15" for
  // "Increase {0}% punch DMG". Revival is a plain count and is not scaled.
  return FormatNumber(info.percent ? v * 100.0f : v, info.format);
}

// Works in two steps: {0} in the description is replaced by one numbered placeholder per level,
// then those are filled with values. Values 0.1, 0.2 and 0.3 at current level 1 read "10/20/30"
// with the 20 in green. At -1 no value is green, and a talent without values gets an empty text
// for {0}.
std::string BaseTalent::GetTalentDescription(int currentLevel) const {
  const int count = talentMaxLevel();
  std::string pattern;
  for (int i = 0; i < count; ++i) {
    pattern += i == currentLevel ? HexColor2 : HexColor1;
    pattern += "{" + std::to_string(i) + "}";
    // Switches back to white after each value so that the green does not run into the slash or the
    // rest of the sentence.
    pattern += HexColor1;
    if (i != count - 1) pattern += "/";
  }
  std::string text(GetDescriptionFormat());
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, pattern);
  // Fill the level placeholders in one pass, so a value text can never be taken for one.
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '{') {
      const size_t close = text.find('}', i);
      if (close != std::string::npos) {
        const std::string inner = text.substr(i + 1, close - i - 1);
        if (!inner.empty() && std::all_of(inner.begin(), inner.end(), ::isdigit)) {
          const int idx = std::stoi(inner);
          // A number that is no level of this talent is not replaced; like a brace without a
          // partner, it falls through and is copied character by character.
          if (idx < count) {
            out += GetStringValue(idx);
            i = close + 1;
            continue;
          }
        }
      }
    }
    out += text[i++];
  }
  return out;
}

std::string BaseTalent::GetLevelText() const {
  // Adds 1 to turn the stored index into a count: with three values, -1 gives "0/3" and 2 gives
  // "3/3".
  return std::to_string(PrefTalentLevel() + 1) + "/" + std::to_string(talentMaxLevel());
}

std::string BaseTalent::GetRequireText() const {
  std::string text = "Require:\n";
  for (size_t i = 0; i < learnRequires.size(); ++i) {
    if (i) text += "\n";
    const LearnRequire& r = learnRequires[i];
    text += std::string(r.talentRequire ? r.talentRequire->GetTalentName() : "?") + " level " + std::to_string(r.levelRequire);
  }
  return text;
}

}  // namespace rb
