#include "progression/Purchases.h"

#include <string>

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "progression/BaseCharacterParameter.h"
#include "progression/StoredNumbers.h"
#include "progression/UserData.h"
#include "progression/WeaponProperty.h"

namespace rb::purchase {

bool PriceIsSound(int64_t price, std::string_view what) {
  if (price >= 1) return true;
  log::Warn("shop: {} costs {}; a price below 1 is refused", what, price);
  return false;
}

namespace {

// Pays `price` for what `deliver` writes, both in one write of the profile.
template <typename Deliver>
Result Sell(int64_t price, std::string_view what, const Deliver& deliver) {
  if (!PriceIsSound(price, what)) return Result::Refused;
  if (UserData::Coin() < price) return Result::NotEnoughCoins;
  PersistentStore::Batch one;
  deliver();
  // Read afresh: what the item raised (an achievement, a reward) may have moved the coins.
  UserData::AddCoin(-price);
  return Result::Done;
}

std::string WeaponName(const WeaponProperty& w) { return "weapon " + std::to_string(w.id); }

}  // namespace

Result BuyWeapon(WeaponProperty& weapon) {
  if (weapon.PrefHasWeapon()) return Result::Refused;
  return Sell(weapon.price, WeaponName(weapon), [&] { weapon.PrefUnlockWeapon(); });
}

Result UpgradeWeapon(WeaponProperty& weapon) {
  // The stored level: the developer switch's level 6 is not the player's to pay for.
  const int level = weapon.PrefCurrentLevel();
  if (level < 0 || weapon.PrefIsMaxLevel()) return Result::Refused;
  return Sell(weapon.GetPriceUpgrade(level), WeaponName(weapon) + " level " + std::to_string(level + 1),
              [&] { weapon.ForceUpgradeWeapon(); });
}

Result UpgradeParameter(BaseCharacterParameter& parameter) {
  const int level = parameter.PrefLevel();
  if (level >= stored::kMaxParameterLevel) return Result::Refused;
  return Sell(BaseCharacterParameter::GetUpgradeRequire(level), parameter.PrefKey() + " level " + std::to_string(level + 1),
              [&] { parameter.Upgrade(); });
}

}  // namespace rb::purchase
