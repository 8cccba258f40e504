// Where a stickman's numbers come from: the player's parameter manager or the enemy table.
#pragma once

namespace rb {
class CharacterFighting;
}

namespace rb::parameters {

struct Context {
  int healthPercent = 100;
  float sinceGrounded = 0;
  int kills = 0;
  float damageDealt = 0, damageTaken = 0;
  bool hasWeapon = false;
  int weaponAmmo = 0, weaponMaxAmmo = 0;
};

// The player's value of a parameter type (0..17); `ctx` may be null.
float Player(int type, const Context* ctx);
// An enemy's value at the level being played.
float Enemy(int type, int level);
int HeldWeaponMaxAmmo(const CharacterFighting& fighting);

}  // namespace rb::parameters
