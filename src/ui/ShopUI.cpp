/*
 * Builds the shop's lists from the registry, keeps one selected item per list and turns taps into
 * purchases. The items live in GameManager's pools; a panel holds only a pointer to the selected
 * one, and its GetState reads the figures afresh, so a purchase shows at the next read with
 * nothing to refresh. The start selection and later taps both end in the Apply methods, which move
 * the selected id, the panel's link and, for weapons and outfits, the preview together. Buying
 * goes through purchase or OutfitShop, whose result picks the feedback.
 */
#include "ui/ShopUI.h"

#include <algorithm>
#include <set>

#include "core/Log.h"
#include "core/Numbers.h"
#include "progression/AchievementUnlockWeapon.h"
#include "progression/GameManager.h"
#include "progression/OutfitData.h"
#include "progression/PowerUpData.h"
#include "progression/Purchases.h"
#include "progression/UserData.h"
#include "ui/CoinCounter.h"
#include "ui/SceneClickGuard.h"
#include "ui/RewardedVideo.h"
#include "ui/SpendSounds.h"
#include "ui/StickShopDisplayController.h"
#include "ui/UIController.h"

namespace rb {

namespace {

// The registry's display curve of value / maximum: the length of a bar.
float Shown(float value, float maximum) {
  const GameManager* gm = GameManager::gInstance();
  // No registry gives an empty bar, and so does a maximum that is zero or negative; the negated
  // test also catches NaN, for which `>` is false.
  if (!gm || !(maximum > 0)) return 0;
  return std::clamp(gm->GetPropertyConverted(value / maximum), 0.0f, 1.0f);
}

// Both parts are divided by the same maximum, so their lengths can be compared with each other.
PropertyBar Bar(float base, float upgraded, float maximum, bool showUpgraded) {
  return {Shown(base, maximum), Shown(upgraded, maximum), showUpgraded};
}

// Gives feedback for the two results that need it; any other result passes in silence.
void Answer(purchase::Result r) {
  if (r == purchase::Result::NotEnoughCoins) CoinCounter::NotEnough();
  else if (r == purchase::Result::Done) screens::SpentCoins();
}

}  // namespace

int PreviewLevel(const WeaponEntry& weapon) {
  // A stored level below zero counts as 0, the first level.
  return weapon.property.PrefHasWeapon() ? std::max(0, weapon.property.PrefGetLevelWeapon()) : 0;
}

// ---------------------------------------------------------------- weapon panel

WeaponPropertyPanelUI::State WeaponPropertyPanelUI::GetState() const {
  State s;
  // With nothing linked the caller gets the defaults: empty texts, empty bars and no buttons.
  if (!linkWeapon) return s;
  const WeaponProperty& p = linkWeapon->property;
  s.name = p.weaponName;
  s.picture = "weapon-" + std::to_string(p.id);
  s.owned = p.PrefHasWeapon();
  // A weapon that is not owned shows its level-0 figures, whatever level is stored for it.
  const int level = s.owned ? std::max(0, p.PrefGetLevelWeapon()) : 0;
  const bool above = level > 0;
  s.damage = Bar(p.GetDamageMultiply(0), p.GetDamageMultiply(level), maxDamage, above);
  // The inverse of the cooldown is the rate, so faster fire makes a longer bar: a cooldown of 0.25
  // gives 4 shots a second, then divided by maxRate.
  s.rate = Bar(1 / p.GetShootCooldown(0), 1 / p.GetShootCooldown(level), maxRate, above);
  // Recoil asks for its upgraded part even at level 0, where the two values are equal.
  s.recoil = Bar(p.GetRecoil(0), p.GetRecoil(level), maxRecoil, true);
  s.ammoText = std::to_string(p.MaxAmmo(0));
  // The second number is the difference, not the new total: 12 rounds at level 0 and 15 now read
  // "12 + 3".
  if (above) s.ammoText += " + " + std::to_string(p.MaxAmmo(level) - p.MaxAmmo(0));
  s.buyPrice = p.price;
  if (s.owned) {
    // Levels are stored from 0 and shown from 1, so a stored 3 reads "Level 4".
    s.levelText = "Level " + std::to_string(level + 1);
    s.maxLevel = p.PrefIsMaxLevel();
    // The last level has no next one to progress towards, so its bar is pinned to full.
    s.progress = s.maxLevel ? 1.0f : std::clamp(p.PrefUnlockWeaponProgress(), 0.0f, 1.0f);
    s.upgradePrice = p.GetPriceUpgrade(level);
    // At the last level there is nothing left to pay for, in coins or by video.
    s.showUpgrade = s.showVideo = !s.maxLevel && p.PrefCurrentLevel() >= 0;
  } else {
    s.showBuy = true;
    if (p.linkAchievement) {
      s.lockedText = p.linkAchievement->GetDescription() + " to unlock " + p.weaponName;
    } else {
      static std::set<int> reported;
      // GetState can run many times for the same weapon; insert reports true only for a new id, so
      // each weapon is logged once a run.
      if (reported.insert(p.id).second) {
        log::Warn("shop: no weapon achievement unlocks weapon {} ({}); its unlock text reads ####", p.id, p.weaponName);
      }
      s.lockedText = "####";
    }
  }
  return s;
}

void WeaponPropertyPanelUI::ClickBuy() {
  if (!linkWeapon || linkWeapon->property.PrefHasWeapon() || !screens::SceneCanClick(&buyButton_)) return;
  Answer(purchase::BuyWeapon(linkWeapon->property));
}

void WeaponPropertyPanelUI::ClickUpgrade() {
  if (!linkWeapon || !linkWeapon->property.PrefHasWeapon() || !screens::SceneCanClick(&upgradeButton_)) return;
  Answer(purchase::UpgradeWeapon(linkWeapon->property));
}

void WeaponPropertyPanelUI::ClickUpgradeVideo() {
  // The last level is turned away before the video starts, so nobody watches one for an upgrade
  // that cannot be given.
  if (!linkWeapon || !linkWeapon->property.PrefHasWeapon() || linkWeapon->property.PrefIsMaxLevel() ||
      !screens::SceneCanClick(&videoButton_)) {
    return;
  }
  WeaponProperty* p = &linkWeapon->property;  // the registry's entries live for the whole run
  // The callback holds the weapon, not the panel: if the selection changes meanwhile, the level
  // still goes to the weapon the video was started for.
  rewarded::Show({"rewarded_upgrade_weapon_", "rewarded_upgrade_weapon",
                  [p] {
                    p->ForceUpgradeWeapon();
                    screens::SpentVideo();
                  },
                  {}});
}

// ---------------------------------------------------------------- outfit and power-up panels

OutfitPropertyPanelUI::State OutfitPropertyPanelUI::GetState() const {
  State s;
  if (!linkOutfit) return s;
  // The maxima go in by position as heal, speed, armor, evade, which is not the order of the bars
  // below. All four are floats, so a swap would still compile and only show as wrong bar lengths.
  const OutfitShop::PanelState p = OutfitShop::GetPanelState(*linkOutfit, {maxHeal, maxSpeed, maxArmor, maxEvade});
  s.name = linkOutfit->outfitName;
  s.owned = linkOutfit->PrefHasOutfit();
  s.showBuy = p.showBuy;
  // Affordability is read from the name of the button picture, so this string has to match the one
  // GetPanelState uses.
  s.canAfford = p.buyPicture == "button-green";
  s.showEquip = p.showEquip;
  s.showEquipping = p.showEquipping;
  s.price = linkOutfit->price;
  s.priceText = p.priceText;
  s.healBar = p.healBar;
  s.armorBar = p.armorBar;
  s.evadeBar = p.evadeBar;
  s.speedBar = p.speedBar;
  return s;
}

void OutfitPropertyPanelUI::ClickBuy() {
  if (!linkOutfit || linkOutfit->PrefHasOutfit()) return;
  // The guard's answer is handed to Buy as an argument instead of being tested here.
  switch (OutfitShop::Buy(*linkOutfit, screens::SceneCanClick(&buyButton_))) {
    case OutfitShop::BuyResult::NotEnoughCoins: CoinCounter::NotEnough(); break;
    case OutfitShop::BuyResult::Bought: screens::SpentCoins(); break;
    default: break;
  }
}

void OutfitPropertyPanelUI::ClickEquip() {
  if (linkOutfit) OutfitShop::Equip(*linkOutfit, screens::SceneCanClick(&equipButton_));
}

PowerUpPanelUI::State PowerUpPanelUI::GetState() const {
  State s;
  if (!linkPowerUp) return s;
  s.name = linkPowerUp->itemName;
  s.picture = linkPowerUp->sprite;
  s.description = linkPowerUp->desc;
  s.amountText = "x" + std::to_string(linkPowerUp->Amount());
  return s;
}

// ---------------------------------------------------------------- the shop

ShopUI* ShopUI::gInstance() {
  UIController* ui = UIController::gInstance();
  // Null without a UIController, and also when its shopUI is null or a screen of another type.
  return ui ? dynamic_cast<ShopUI*>(ui->shopUI) : nullptr;
}

void ShopUI::BuildLists() {
  GameManager* gm = GameManager::gInstance();
  // built_ is set only once a registry is there, so a call that comes too early does nothing and
  // the next show tries again.
  if (!gm || built_) return;
  built_ = true;
  for (const WeaponEntry& w : gm->weaponPools) weaponItems.push_back(w.property.id);
  for (const OutfitData& o : gm->outfitPools) outfitItems.push_back(o.id);
  for (const PowerUpData& p : gm->powerUpPools) boosterItems.push_back(p.id);
  // Picks the authored id if it is 0 or more, else the equipped one; if that is not in the list,
  // the first item, or -1 for an empty list. With authored -1, equipped 7 and items 2, 5 the
  // result is 2.
  auto start = [](int authored, int equipped, const std::vector<int>& items) {
    const int want = authored >= 0 ? authored : equipped;
    if (std::find(items.begin(), items.end(), want) != items.end()) return want;
    return items.empty() ? -1 : items.front();
  };
  const int weapon = start(SelectedWeaponID, UserData::EquippingWeaponID(), weaponItems);
  const int outfit = start(SelectedOutfitID, UserData::EquippingOutfitID(), outfitItems);
  const int booster = start(SelectedBoosterID, -1, boosterItems);
  // The authored ids were used up above. Clearing them keeps ids and panel links in step: an Apply
  // that finds no item leaves both unset.
  SelectedWeaponID = SelectedOutfitID = SelectedBoosterID = -1;  // nothing is selected yet
  ApplyWeapon(weapon);
  ApplyOutfit(outfit);
  ApplyBooster(booster);
}

void ShopUI::SShow() {
  if (IsShow) return;
  // The lists come first, so on a first show the preview has its weapon and outfit before it
  // appears.
  BuildLists();
  if (StickShopDisplayController* d = display.Get()) d->Show();
  GameUI::SShow();
}

void ShopUI::HHide() {
  if (!IsShow) return;
  if (StickShopDisplayController* d = display.Get()) d->Hide();
  GameUI::HHide();
}

void ShopUI::ClickBack() {
  if (!App::CanClick(this, 0.1f)) return;
  // The switch to the menu waits in the interstitial's callback.
  service::ShowInterstitial("close_shop", [] { screens::SwitchState(GameUIState::Menu); });
}

bool ShopUI::SelectWeapon(int id) {
  if (id == SelectedWeaponID) return false;
  GameManager* gm = GameManager::gInstance();
  WeaponEntry* w = gm ? gm->GetWeaponPrefab(id) : nullptr;
  // The guard is asked last, so an unknown id never reaches it; the item's address tells it what
  // was tapped.
  if (!w || !screens::SceneCanClick(w)) return false;
  ApplyWeapon(id);
  return true;
}

bool ShopUI::SelectOutfit(int id) {
  if (id == SelectedOutfitID) return false;
  GameManager* gm = GameManager::gInstance();
  OutfitData* o = gm ? gm->GetOutfitData(id) : nullptr;
  if (!o || !screens::SceneCanClick(o)) return false;
  ApplyOutfit(id);
  return true;
}

bool ShopUI::SelectBooster(int id) {
  if (id == SelectedBoosterID) return false;
  GameManager* gm = GameManager::gInstance();
  PowerUpData* p = gm ? gm->GetPowerUpData(id) : nullptr;
  if (!p || !screens::SceneCanClick(p)) return false;
  ApplyBooster(id);
  return true;
}

void ShopUI::ApplyWeapon(int id) {
  GameManager* gm = GameManager::gInstance();
  WeaponEntry* w = gm ? gm->GetWeaponPrefab(id) : nullptr;
  // All or nothing: an unknown id leaves the earlier selection, panel and preview as they were.
  if (!w) return;
  SelectedWeaponID = id;
  weaponPanel.linkWeapon = w;
  if (StickShopDisplayController* d = display.Get()) d->EquipWeapon(id, PreviewLevel(*w));
}

void ShopUI::ApplyOutfit(int id) {
  GameManager* gm = GameManager::gInstance();
  OutfitData* o = gm ? gm->GetOutfitData(id) : nullptr;
  if (!o) return;
  SelectedOutfitID = id;
  outfitPanel.linkOutfit = o;
  if (StickShopDisplayController* d = display.Get()) d->EquipOutfit(id);
}

void ShopUI::ApplyBooster(int id) {
  GameManager* gm = GameManager::gInstance();
  PowerUpData* p = gm ? gm->GetPowerUpData(id) : nullptr;
  if (!p) return;
  SelectedBoosterID = id;
  // Power-ups do not appear on the preview, so only the id and the panel move.
  powerUpPanel.linkPowerUp = p;
}

void ShopUI::ClickFire(bool pressed) {
  // A release passes through as false even when the shop is hidden, so an attack cannot stay on; a
  // press counts only while the shop shows.
  if (StickShopDisplayController* d = display.Get()) d->Attack(pressed && IsShow);
}

}  // namespace rb
