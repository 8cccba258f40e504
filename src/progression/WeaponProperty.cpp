/*
 * Keeps a weapon's ownership, level and experience under keys built from its id, and derives its
 * price, ammunition and handling from the level. Damage and kills add experience through
 * SetPrefCurrentExp, which stores it and then checks the level; a due level-up goes through
 * ForceUpgradeWeapon, which a bought upgrade calls directly. Level and experience are read from
 * the store at each use, so no copy here can go stale.
 */
#include "progression/WeaponProperty.h"

#include <algorithm>
#include <climits>

#include "core/ContentJson.h"
#include "core/Log.h"
#include "core/Numbers.h"
#include "engine/store/PersistentStore.h"
#include "progression/GameCalculator.h"
#include "progression/GameManager.h"
#include "progression/StoredNumbers.h"
#include "progression/UserData.h"

namespace rb {

namespace {

// Built on first use, so the source can be set at start-up whatever the order of static
// initialization.
std::function<std::optional<float>()>& RemoteAmmoSource() {
  static std::function<std::optional<float>()> f;
  return f;
}

bool UnlockAll() {
  const GameManager* gm = GameManager::gInstance();
  return gm && gm->UnlockAll;
}

}  // namespace

WeaponProperty WeaponProperty::FromJson(const nlohmann::json& j, const std::string& source) {
  WeaponProperty p;
  content::Read(j, "id", p.id, source);
  content::Read(j, "indexInList", p.indexInList, source);
  content::Read(j, "weaponName", p.weaponName, source);
  content::Read(j, "price", p.price, source);
  content::Read(j, "baseExp", p.baseExp, source);
  content::Read(j, "damageMultiply", p.damageMultiply, source);
  content::Read(j, "baseAmmo", p.baseAmmo, source);
  content::Read(j, "upgradeAmmo", p.upgradeAmmo, source);
  content::Read(j, "shootCooldown", p.shootCooldown, source);
  content::Read(j, "recoilForce", p.recoilForce, source);
  content::Read(j, "spread", p.spread, source);
  content::Read(j, "shakeCamMultiply", p.shakeCamMultiply, source);
  // Written as a negation so that NaN is caught too.
  if (!(p.damageMultiply > 0)) {
    log::Warn("{}: damageMultiply {} must be above 0; using 1", source, p.damageMultiply);
    p.damageMultiply = 1;
  }
  // A requirement of 0 would put a zero divisor into PrefUnlockWeaponProgress; a negative one
  // would let even 0 experience level up, repeatedly, to the last level.
  if (p.baseExp <= 0) {
    log::Warn("{}: baseExp {} must be above 0; using 1000", source, p.baseExp);
    p.baseExp = 1000;
  }
  return p;
}

std::string WeaponProperty::PrevKey() const { return "Weapon" + std::to_string(id); }

int WeaponProperty::PrefCurrentLevel() const {
  // The row ends at -1 on both sides until WithHi raises the top; without it, every stored level
  // would read as not owned.
  return stored::ReadInt(stored::kWeaponLevel.WithHi(MAX_LEVEL_WEAPON), PrevKey() + "_Level");
}

void WeaponProperty::SetPrefCurrentLevel(int level) {
  PersistentStore::Current().SetInt(PrevKey() + "_Level", std::clamp(level, -1, MAX_LEVEL_WEAPON));
}

int WeaponProperty::PrefCurrentExp() const { return stored::ReadInt(stored::kWeaponExp, PrevKey() + "_EXP"); }

// Listeners of onExpChange run before the level check, so they can see experience above the
// requirement. A level-up enters this method again with 0 and raises the event a second time.
void WeaponProperty::SetPrefCurrentExp(int exp) {
  PersistentStore::Current().SetInt(PrevKey() + "_EXP", exp);
  onExpChange.Invoke();
  CheckUpgradeWeapon();
}

bool WeaponProperty::PrefHasWeapon() const { return PrefCurrentLevel() >= 0 || UnlockAll(); }

int WeaponProperty::PrefGetLevelWeapon() const { return UnlockAll() ? 6 : PrefCurrentLevel(); }

bool WeaponProperty::PrefIsMaxLevel() const { return PrefCurrentLevel() > MAX_LEVEL_WEAPON - 1; }

void WeaponProperty::PrefUnlockWeapon() {
  // Writing level 0 over an owned weapon would throw away its bought and earned levels
  // (an achievement can complete after the weapon was bought).
  if (PrefCurrentLevel() >= 0) {
    log::Info("Weapon {} is already owned at level {}; it keeps it", id, PrefCurrentLevel());
    return;
  }
  // Stored before the events, so listeners already find the weapon owned.
  SetPrefCurrentLevel(0);
  UserData::onUnlockWeapon.Invoke(id);
  onUnlockWeapon.Invoke(*this);
}

float WeaponProperty::PrefUnlockWeaponProgress() const {
  return static_cast<float>(PrefCurrentExp()) / static_cast<float>(GetUpgradeExpRequire(PrefGetLevelWeapon()));
}

// With baseExp 1000, level 0 needs 1000, level 1 about 1700 and level 2 about 2890.
int WeaponProperty::GetUpgradeExpRequire(int level) const {
  return FloatToInt(PowF(1.7f, static_cast<float>(level)) * static_cast<float>(baseExp));
}

void WeaponProperty::CheckUpgradeWeapon() {
  // The comparison is strict: at a requirement of 1000, 1000 experience stays and 1001 levels up.
  // At the last level ForceUpgradeWeapon returns early, so experience goes on growing.
  if (GetUpgradeExpRequire(PrefCurrentLevel()) < PrefCurrentExp()) ForceUpgradeWeapon();
}

void WeaponProperty::ForceUpgradeWeapon() {
  const int level = PrefCurrentLevel();
  if (level > MAX_LEVEL_WEAPON - 1) return;
  SetPrefCurrentLevel(level + 1);
  // The level must be written first, because this call checks for a level-up again; 0 does not
  // exceed the new requirement, so the recursion ends. Surplus is lost: 1500 against 1000 gives
  // one level and 0 experience.
  SetPrefCurrentExp(0);
  onLevelChange.Invoke(*this);
}

// Level 0 costs the purchase price itself; with a price of 1000, level 1 costs 1250.
int WeaponProperty::GetPriceUpgrade(int level) const {
  return NumberExtension::RoundToInt(PowF(1.25f, static_cast<float>(level)) * static_cast<float>(price));
}

// The multiplier applies to the whole sum: base 10, 1 per level, level 3 and a multiplier of 2
// give 26. Though const, this can write to the profile through AmmoMultiply.
int WeaponProperty::MaxAmmo(int level) const {
  return FloatToInt(AmmoMultiply() * static_cast<float>(baseAmmo + level * upgradeAmmo));
}

float WeaponProperty::GetDamageMultiply(int level) const { return damageMultiply * PowF(1.05f, static_cast<float>(level)); }

// Each level shortens the wait by 3 percent: 0.2 s becomes about 0.152 s at level 9.
float WeaponProperty::GetShootCooldown(int level) const { return shootCooldown * PowF(0.97f, static_cast<float>(level)); }

float WeaponProperty::GetRecoil(int level) const { return recoilForce * PowF(0.85f, static_cast<float>(level)); }

void WeaponProperty::AddExp(int amount) {
  // Summed wide and held to the int range: a wild hit must not wrap the stored value.
  const int64_t sum = static_cast<int64_t>(PrefCurrentExp()) + amount;
  SetPrefCurrentExp(static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)));
}

void WeaponProperty::OnDealDamage(float damageValue) {
  if (!PrefHasWeapon()) return;
  // Dividing by the multiplier keeps strong weapons from levelling faster: 30 damage at a
  // multiplier of 1.5 earns 20 experience.
  AddExp(FloatToInt(damageValue / damageMultiply));
}

void WeaponProperty::OnGetKill() {
  if (!PrefHasWeapon()) return;
  AddExp(200);
}

float WeaponProperty::AmmoMultiply() {
  PersistentStore& s = PersistentStore::Current();
  float m = stored::ReadFloat(stored::kBulletMultiply, kBulletMultiplyKey);
  if (RemoteAmmoSource()) {
    if (std::optional<float> remote = RemoteAmmoSource()()) {
      m = *remote;
      // Saved on each call that gets an answer, so a later call without one falls back to this
      // value.
      s.SetFloat(kBulletMultiplyKey, m);
    }
  }
  return m;
}

// An empty function clears the source, and AmmoMultiply then uses the stored value alone.
void WeaponProperty::SetRemoteAmmoMultiplySource(std::function<std::optional<float>()> source) {
  RemoteAmmoSource() = std::move(source);
}

}  // namespace rb
