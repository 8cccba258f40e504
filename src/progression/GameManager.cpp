/*
 * Builds the game-data registry from one JSON object and answers what play asks of it. Loading
 * follows the dependencies: weapons are read before the achievements that point into their list,
 * and talents are linked after the last one is in. Where entries have a key, the first one wins
 * and later ones are logged and dropped; several of those checks use the same linear lookups that
 * serve play. FromJson has to finish before OnLoaded, which works on the player's stored progress.
 * Growing or reordering the weapon list afterwards would break the pointers that achievements and
 * callers hold.
 */
#include "progression/GameManager.h"

#include <algorithm>
#include <climits>
#include <set>

#include "core/ContentJson.h"
#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "progression/GameCalculator.h"
#include "progression/UserData.h"

namespace rb {

namespace {

constexpr std::string_view kSource = "GameManager";

// Returns a reference, so the fallback for a missing key is a static null that outlives the call.
// The loaders can then treat an absent list and an explicit null alike.
const nlohmann::json& Field(const nlohmann::json& j, const char* key) {
  static const nlohmann::json null;
  auto it = j.find(key);
  return it == j.end() ? null : *it;
}

void LoadMaps(GameManager& gm, const nlohmann::json& pools) {
  if (pools.is_null()) return;
  if (!pools.is_array()) {
    log::Warn("{}: mapPools must be a list of {} style lists", kSource, GameManager::kStyleCount);
    return;
  }
  if (pools.size() > GameManager::kStyleCount) {
    log::Warn("{}: mapPools has {} styles; only the first {} are used", kSource, pools.size(), GameManager::kStyleCount);
  }
  // Both bounds are needed: a short list leaves the remaining styles empty, and a long one must
  // not index past the fixed array.
  for (size_t s = 0; s < pools.size() && s < GameManager::kStyleCount; ++s) {
    const std::string where = std::string(kSource) + " mapPools[" + std::to_string(s) + "]";
    for (const content::Entry& e : content::ReadList(pools[s], "map", where)) {
      MapEntry m;
      content::Read(e.value, "id", m.id, e.source);
      content::Read(e.value, "layout", m.layout, e.source);
      auto& pool = gm.mapPools[s];
      // Ids are compared within one style only, so map 1 may exist in style 0 and again in style
      // 1.
      if (std::any_of(pool.begin(), pool.end(), [&](const MapEntry& o) { return o.id == m.id; })) {
        log::Warn("{}: map id {} appears twice in style {}; the second is skipped", e.source, m.id, s);
        continue;
      }
      pool.push_back(std::move(m));
    }
  }
}

void LoadWeapons(GameManager& gm, const nlohmann::json& list) {
  for (content::Entry& e : content::ReadList(list, "weapon", kSource)) {
    auto prop = e.value.find("property");
    if (prop == e.value.end() || !prop->is_object()) {
      log::Warn("{}: a weapon file needs a \"property\" object; skipped", e.source);
      continue;
    }
    // The property is parsed before the entry is moved into the registry below, because prop
    // points into e.value.
    WeaponProperty p = WeaponProperty::FromJson(*prop, e.source);
    // Without an authored index the weapon takes the position it is about to fill. Skipped files
    // use up no number: for weapon A, a second A and then B, B gets index 1.
    if (!prop->contains("indexInList")) p.indexInList = static_cast<int>(gm.weaponPools.size());
    if (gm.GetWeaponPrefab(p.id)) {
      log::Warn("{}: weapon id {} is already taken; skipped", e.source, p.id);
      continue;
    }
    gm.weaponPools.push_back({std::move(p), std::move(e.value)});
  }
}

// Shared loader for lists whose entries may fail to parse. make returns an empty result for a bad
// entry, and same decides what counts as a duplicate, so each list can choose its own key.
template <typename T, typename Make, typename SameAs>
void LoadUnique(std::vector<T>& out, const nlohmann::json& list, std::string_view what, Make make, SameAs same) {
  for (const content::Entry& e : content::ReadList(list, what, kSource)) {
    auto item = make(e.value, e.source);
    if (!item) continue;
    if (std::any_of(out.begin(), out.end(), [&](const auto& o) { return same(o, *item); })) {
      log::Warn("{}: a {} with the same key is already loaded; skipped", e.source, what);
      continue;
    }
    out.push_back(std::move(*item));
  }
}

}  // namespace

// A root that is not an object gives an empty registry rather than nullptr, so the code that runs
// afterwards has to cope with empty lists.
std::unique_ptr<GameManager> GameManager::FromJson(const nlohmann::json& j) {
  auto gm = std::make_unique<GameManager>();
  if (!j.is_object()) {
    log::Error("{}: the registry must be a JSON object; starting empty", kSource);
    return gm;
  }
  content::Read(j, "UnlockAll", gm->UnlockAll, kSource);
  LoadMaps(*gm, Field(j, "mapPools"));
  LoadWeapons(*gm, Field(j, "weaponPools"));

  for (const content::Entry& e : content::ReadList(Field(j, "outfitPools"), "outfit", kSource)) {
    OutfitData o = OutfitData::FromJson(e.value, e.source);
    if (gm->GetOutfitData(o.id)) {
      log::Warn("{}: outfit id {} is already taken; skipped", e.source, o.id);
      continue;
    }
    gm->outfitPools.push_back(std::move(o));
  }
  // Only a warning: loading goes on, and GetOutfitData(0) then returns nullptr.
  if (!gm->GetOutfitData(0)) log::Warn("{}: there is no outfit 0, the outfit every player owns", kSource);

  // Either match makes a duplicate: a new id with a type already present is dropped too.
  LoadUnique(gm->powerUpPools, Field(j, "powerUpPools"), "power-up", PowerUpData::FromJson,
             [](const PowerUpData& a, const PowerUpData& b) { return a.id == b.id || a.type == b.type; });

  std::vector<std::unique_ptr<BaseTalent>>& talents = gm->talents;
  for (const content::Entry& e : content::ReadList(Field(j, "talents"), "talent", kSource)) {
    auto t = BaseTalent::FromJson(e.value, e.source);
    if (!t) continue;
    if (gm->GetTalent(t->talentType)) {
      log::Warn("{}: talent {} is already loaded (a type names its stored level); skipped", e.source,
                TalentTypeName(t->talentType));
      continue;
    }
    talents.push_back(std::make_unique<BaseTalent>(std::move(*t)));
  }
  // Requirements are resolved only now, with the complete list at hand, so the order of the
  // talents in the content does not limit what can be linked. raw merely borrows the pointers;
  // talents keeps ownership.
  std::vector<BaseTalent*> raw;
  for (auto& t : talents) raw.push_back(t.get());
  BaseTalent::ResolveRequires(raw);

  for (const content::Entry& e : content::ReadList(Field(j, "upgradeCharacters"), "character parameter", kSource)) {
    auto p = BaseCharacterParameter::FromJson(e.value, e.source);
    if (!p) continue;
    if (gm->GetCharacterParameter(p->parameterType)) {
      log::Warn("{}: character parameter {} is already loaded; skipped", e.source,
                BaseCharacterParameter::TypeName(p->parameterType));
      continue;
    }
    gm->upgradeCharacters.push_back(std::make_unique<BaseCharacterParameter>(std::move(*p)));
  }

  // Rows have no duplicate check. With two rows of one type, the setters below change both, while
  // GetIngameStat returns the first.
  for (const content::Entry& e : content::ReadList(Field(j, "ingameStats"), "statistics row", kSource)) {
    if (auto s = IngameStat::FromJson(e.value, e.source)) gm->ingameStats.push_back(std::move(*s));
  }

  LoadUnique(gm->achievementWeapons, Field(j, "achievementWeapons"), "weapon achievement", AchievementUnlockWeapon::FromJson,
             [](const AchievementUnlockWeapon& a, const AchievementUnlockWeapon& b) { return a.id == b.id && a.type == b.type; });
  // The links are raw pointers into weaponPools, so they can be made only once that vector has
  // stopped growing; a later push_back could move its elements. A negative weapon id means there
  // is nothing to link, and an unknown one keeps the achievement but leaves its link unset.
  for (AchievementUnlockWeapon& a : gm->achievementWeapons) {
    if (a.weaponToUnlockID < 0) continue;
    if (WeaponEntry* w = gm->GetWeaponPrefab(a.weaponToUnlockID)) {
      a.weaponToUnlock = &w->property;
    } else {
      log::Warn("{}: weapon achievement {} unlocks weapon {}, which is not in the registry", kSource, a.id, a.weaponToUnlockID);
    }
  }

  // An absent curve keeps the default-constructed one without a warning; the null test comes first
  // so that FromJson never sees it.
  if (const nlohmann::json& c = Field(j, "curvePropertyDisplay"); !c.is_null() && !gm->curvePropertyDisplay.FromJson(c)) {
    log::Warn("{}: curvePropertyDisplay {} is not a curve", kSource, c.dump());
  }
  return gm;
}

// Expects the registry FromJson built, with achievement links in place before OnEnable runs. The
// starter is whatever weapon stands first in the list, whatever its id, and it is unlocked only
// while its stored level is negative, so a level already earned is left alone.
void GameManager::OnLoaded() {
  CalculateMaxTalentPoint();
  if (!weaponPools.empty()) {
    WeaponProperty& starter = weaponPools.front().property;
    if (starter.PrefCurrentLevel() < 0) starter.PrefUnlockWeapon();
  }
  for (AchievementUnlockWeapon& a : achievementWeapons) a.OnEnable();
}

// The talent level count reads 0 until CalculateMaxTalentPoint has run.
std::string GameManager::ToString() const {
  size_t maps = 0;
  for (const auto& p : mapPools) maps += p.size();
  return fmt::format("GameManager({} maps, {} weapons, {} outfits, {} power-ups, {} talents of {} levels, {} parameters, "
                     "{} statistics rows, {} weapon achievements{})",
                     maps, weaponPools.size(), outfitPools.size(), powerUpPools.size(), talents.size(), AllTalentLevel,
                     upgradeCharacters.size(), ingameStats.size(), achievementWeapons.size(), UnlockAll ? ", unlock all" : "");
}

// nullptr means the style number is out of range; a valid style without maps gives a pointer to an
// empty list.
const std::vector<MapEntry>* GameManager::GetMapPools(int styleID) const {
  if (styleID < 0 || styleID >= kStyleCount) return nullptr;
  return &mapPools[styleID];
}

const MapEntry* GameManager::GetMapPrefab(int styleID, int mapID) const {
  const std::vector<MapEntry>* pool = GetMapPools(styleID);
  if (!pool) return nullptr;
  for (const MapEntry& m : *pool) {
    if (m.id == mapID) return &m;
  }
  return nullptr;
}

WeaponEntry* GameManager::GetWeaponPrefab(int weaponID) {
  for (WeaponEntry& w : weaponPools) {
    if (w.property.id == weaponID) return &w;
  }
  return nullptr;
}

// Casting const away changes nothing here, since the other overload only reads the list.
const WeaponEntry* GameManager::GetWeaponPrefab(int weaponID) const {
  return const_cast<GameManager*>(this)->GetWeaponPrefab(weaponID);
}

// An unknown id is ignored without a log line.
void GameManager::UnlockWeapon(int weaponID) {
  if (WeaponEntry* w = GetWeaponPrefab(weaponID)) w->property.PrefUnlockWeapon();
}

// Draws from the whole list and rejects misses, which gives every weapon in range the same chance.
// The bounds apply to indexInList, not to the weapon id. With 10 weapons and 2 in range, a draw
// hits 2 times in 10, so it takes 5 draws on average.
WeaponEntry* GameManager::GetRandomWeaponSpawn(int minID, int maxID) {
  auto inRange = [&](const WeaponEntry& w) { return w.property.indexInList >= minID && w.property.indexInList <= maxID; };
  // Drawing until a hit would never end for a range that holds no weapon.
  if (std::none_of(weaponPools.begin(), weaponPools.end(), inRange)) return nullptr;
  const int n = static_cast<int>(weaponPools.size());
  for (;;) {
    WeaponEntry& w = weaponPools[Random::Global().Range(0, n)];
    if (inRange(w)) return &w;
  }
}

std::vector<WeaponEntry*> GameManager::GetOwnerWeaponList() {
  std::vector<WeaponEntry*> out;
  for (WeaponEntry& w : weaponPools) {
    if (w.property.PrefHasWeapon()) out.push_back(&w);
  }
  return out;
}

// Each pick removes its index from candidates, so no weapon comes twice: from {0, 1, 2}, k = 1
// takes weapon 1 and leaves {0, 2}. Asking for 5 when 3 are left returns 3. nullopt means
// everything is owned, whereas a maxItem of 0 or less gives an empty list.
std::optional<std::vector<WeaponEntry*>> GameManager::GetRandomNotOwnerWeaponList(int maxItem) {
  std::vector<WeaponEntry*> notOwned;
  for (WeaponEntry& w : weaponPools) {
    if (!w.property.PrefHasWeapon()) notOwned.push_back(&w);
  }
  if (notOwned.empty()) return std::nullopt;
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(notOwned.size()); ++i) candidates.push_back(i);
  std::vector<WeaponEntry*> out;
  while (maxItem > 0 && !candidates.empty()) {
    const int k = Random::Global().Range(0, static_cast<int>(candidates.size()));
    out.push_back(notOwned[candidates[k]]);
    candidates.erase(candidates.begin() + k);
    --maxItem;
  }
  return out;
}

// Compares addresses, so the argument must point into weaponPools; a copy of an entry, or nullptr,
// gives -1.
int GameManager::GetIndexOfWeapon(const WeaponEntry* weapon) const {
  for (size_t i = 0; i < weaponPools.size(); ++i) {
    if (&weaponPools[i] == weapon) return static_cast<int>(i);
  }
  return -1;
}

OutfitData* GameManager::GetOutfitData(int outfitID) {
  for (OutfitData& o : outfitPools) {
    if (o.id == outfitID) return &o;
  }
  return nullptr;
}

const OutfitData* GameManager::GetOutfitData(int outfitID) const { return const_cast<GameManager*>(this)->GetOutfitData(outfitID); }

// Uses the same draw-and-reject method as GetRandomWeaponSpawn, and needs the same check
// beforehand to be sure the loop ends. There is no lower bound, so outfit 0 can come up too.
const OutfitData* GameManager::GetRandomOutfit(int maxID) {
  if (std::none_of(outfitPools.begin(), outfitPools.end(), [&](const OutfitData& o) { return o.id <= maxID; })) return nullptr;
  const int n = static_cast<int>(outfitPools.size());
  for (;;) {
    const OutfitData& o = outfitPools[Random::Global().Range(0, n)];
    if (o.id <= maxID) return &o;
  }
}

PowerUpData* GameManager::GetPowerUpData(int powerUpDataID) {
  for (PowerUpData& p : powerUpPools) {
    if (p.id == powerUpDataID) return &p;
  }
  return nullptr;
}

BaseTalent* GameManager::GetTalent(TalentType type) {
  for (auto& t : talents) {
    if (t->talentType == type) return t.get();
  }
  return nullptr;
}

BaseCharacterParameter* GameManager::GetCharacterParameter(BaseCharacterParameter::CharacterParameterType type) {
  for (auto& p : upgradeCharacters) {
    if (p->parameterType == type) return p.get();
  }
  return nullptr;
}

// Stored levels count from 0, so each talent costs its level plus one, and -1 costs nothing.
// Levels -1, 0 and 2 add up to 0 + 1 + 3 = 4 points; a player at level 10 then has 6 left.
int GameManager::CurrentTalentLevel() const {
  int spent = 0;
  for (const auto& t : talents) spent += t->PrefTalentLevel() + 1;
  return spent;
}

int GameManager::TalentPointLeft() const { return UserData::PlayerLevel() - CurrentTalentLevel(); }

void GameManager::CalculateMaxTalentPoint() {
  AllTalentLevel = 0;
  for (const auto& t : talents) AllTalentLevel += t->talentMaxLevel();
}

void GameManager::ResetAllTalent() {
  for (auto& t : talents) t->ResetTalent();
}

void GameManager::SetIngameStatLevel(int level) {
  for (IngameStat& s : ingameStats) s.SetLevel(level);
}

// Clears the counts only; the level given by SetIngameStatLevel stays.
void GameManager::ResetAllIngameStat() {
  for (IngameStat& s : ingameStats) s.Reset();
}

void GameManager::SetIngameStatValue(IngameStatType type, int value) {
  for (IngameStat& s : ingameStats) {
    if (s.ingameStatType == type) s.amount = value;
  }
}

void GameManager::AddIngameStatValue(IngameStatType type, int value) {
  for (IngameStat& s : ingameStats) {
    if (s.ingameStatType == type) {
      // A long match must not wrap the counter.
      s.amount = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(s.amount) + value, INT_MIN, INT_MAX));
    }
  }
}

const IngameStat* GameManager::GetIngameStat(IngameStatType type) const {
  for (const IngameStat& s : ingameStats) {
    if (s.ingameStatType == type) return &s;
  }
  return nullptr;
}

void GameManager::AddAchievementWeaponProgress(AchievementType type, int amount) {
  for (AchievementUnlockWeapon& a : achievementWeapons) {
    if (a.type == type) {
      // The sum is taken in 64 bits and clamped before it is stored: 2147483640 plus 100 becomes
      // 2147483647 instead of wrapping negative.
      a.SetProgress(static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a.Progress()) + amount, INT_MIN, INT_MAX)));
    }
  }
}

void GameManager::SetAchievementWeaponProgress(AchievementType type, int amount) {
  for (AchievementUnlockWeapon& a : achievementWeapons) {
    if (a.type == type) a.SetProgress(amount);
  }
}

// Positions 0, 1 and 2 cost 1000, 1600 and 3400.
int GameManager::WeaponPriceAt(int position) { return 600 * position * position + 1000; }

int64_t GameManager::OutfitPriceAt(int position) {
  // Position 1 is the start of the curve: n = 0 gives 0.5 + 0.5 = 1, a price of 1000. Position 2
  // gives 21 * 0.5 + 1.866 * 0.5 = 11.433, about 11433.
  return FloatToInt(1000.0f * GameCalculator::CalculateSpecialNonlinearNumber(position - 1, 20, 0.5f, 1.866f, 0.5f));
}

// Overwrites authored indices as well, which shifts what the ranges passed to GetRandomWeaponSpawn
// select.
void GameManager::SetIndexInListWeapon() {
  for (size_t i = 0; i < weaponPools.size(); ++i) weaponPools[i].property.indexInList = static_cast<int>(i);
}

void GameManager::SetPriceForWeapon() {
  for (size_t i = 0; i < weaponPools.size(); ++i) weaponPools[i].property.price = WeaponPriceAt(static_cast<int>(i));
}

void GameManager::SetPriceForOutfit() {
  // Starts at 1 because the first outfit keeps its price. The position in the list sets the price,
  // not the outfit id.
  for (size_t k = 1; k < outfitPools.size(); ++k) outfitPools[k].price = OutfitPriceAt(static_cast<int>(k));
}

}  // namespace rb
