// The progression data of one weapon kind: identity, price, base numbers, and its stored
// ownership, level and experience. A weapon is owned once its level key exists (level 0);
// it gains experience when the player deals damage or kills with it and levels up on its
// own, up to level 9. Firing behaviour lives with the weapons; this is pure profile data.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/Event.h"

namespace rb {

class AchievementUnlockWeapon;

class WeaponProperty {
 public:
  static constexpr int MAX_LEVEL_WEAPON = 9;

  int id = 0;
  int indexInList = 0;        // position in the registry's weapon list
  std::string weaponName;
  int price = 0;              // purchase price; base of the upgrade price
  AchievementUnlockWeapon* linkAchievement = nullptr;  // set when the achievement loads
  int baseExp = 1000;         // experience needed at level 0
  float damageMultiply = 1;   // on the holder's damage
  int baseAmmo = 10;
  int upgradeAmmo = 1;        // extra ammunition per level
  float shootCooldown = 0.2f; // seconds
  float recoilForce = 10000;
  float spread = 0;           // degrees
  float shakeCamMultiply = 1;

  Event<> onExpChange;
  Event<WeaponProperty&> onLevelChange;
  Event<WeaponProperty&> onUnlockWeapon;

  // Reads the "property" object of a weapon file. Bad fields are logged (naming `source`)
  // and keep their defaults; a damage multiplier of 0 or less becomes 1, since experience
  // divides by it.
  static WeaponProperty FromJson(const nlohmann::json& j, const std::string& source);

  // "Weapon" + id: the prefix of the weapon's keys.
  std::string PrevKey() const;
  // Stored level, -1 when not owned.
  int PrefCurrentLevel() const;
  void SetPrefCurrentLevel(int level);
  // Stored experience at the current level; writing raises onExpChange, then checks for a
  // level-up.
  int PrefCurrentExp() const;
  void SetPrefCurrentExp(int exp);

  // Owned (level >= 0) or every weapon unlocked by the registry's developer switch.
  bool PrefHasWeapon() const;
  // The level; 6 under the developer switch.
  int PrefGetLevelWeapon() const;
  bool PrefIsMaxLevel() const;
  // Makes the weapon owned at level 0 and raises the unlock notifications. A weapon that is
  // already owned keeps its level and experience (and nothing is raised).
  void PrefUnlockWeapon();
  // Experience / requirement at the current level (1 and more: a level-up is due).
  float PrefUnlockWeaponProgress() const;

  int GetUpgradeExpRequire(int level) const;
  void CheckUpgradeWeapon();
  // One level up (automatic, or bought on the upgrade screen); nothing at level 9.
  void ForceUpgradeWeapon();
  int GetPriceUpgrade(int level) const;
  int MaxAmmo(int level) const;
  float GetDamageMultiply(int level) const;
  float GetShootCooldown(int level) const;
  float GetRecoil(int level) const;

  // Experience for damage the player dealt with this weapon (measured before the weapon's
  // own multiplier) and for a kill.
  void OnDealDamage(float damageValue);
  void OnGetKill();

  // The ammunition multiplier, shared by every weapon: the remote value when the remote
  // configuration answers (and it is remembered under "BulletMultiply"), else the last one
  // remembered (1 on a fresh profile).
  static float AmmoMultiply();
  // The remote configuration's "ammo_multiply"; nothing when it cannot be reached. Set by
  // the services at start-up; unset means "cannot be reached".
  static void SetRemoteAmmoMultiplySource(std::function<std::optional<float>()> source);
  static constexpr const char* kBulletMultiplyKey = "BulletMultiply";

 private:
  void AddExp(int amount);
};

}  // namespace rb
