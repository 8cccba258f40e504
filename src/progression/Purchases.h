// What the shop and the upgrade screen sell for coins: a weapon, a weapon's next level and a
// character parameter's next level. Each checks what it may sell and whether the coins reach
// the price, and then pays and delivers in one write of the profile (PersistentStore::Batch):
// a game killed in the middle keeps either both the coins and the item, or the item and
// the lower coin total, never coins spent on nothing or an item for free.
//
// These are the rules behind the buttons; the screens add their click guards and the coin
// counter's not-enough animation.
#pragma once

#include <cstdint>
#include <string_view>

namespace rb {

class BaseCharacterParameter;
class WeaponProperty;

namespace purchase {

enum class Result {
  Done,
  NotEnoughCoins,  // nothing changed
  Refused,         // not for sale: owned already, at its last level, or a price below 1
};

// A weapon not owned yet, for its price. Bought, it is owned at level 0 at once.
Result BuyWeapon(WeaponProperty& weapon);
// An owned weapon below its last level, for GetPriceUpgrade of its level.
Result UpgradeWeapon(WeaponProperty& weapon);
// A parameter below its last level, for GetUpgradeRequire of its level.
Result UpgradeParameter(BaseCharacterParameter& parameter);

// A price the game can charge: 1 or more. Anything else is logged (naming `what`), since
// it would pay the player (the parameter price's float rule turns into INT_MIN far out).
bool PriceIsSound(int64_t price, std::string_view what);

}  // namespace purchase
}  // namespace rb
