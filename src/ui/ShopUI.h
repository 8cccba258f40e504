// The shop as logic: the weapon, outfit and power-up lists, the selection of each, the
// detail panel of the selected item with its buttons, the preview stickman, Fire and Back.
// What each button checks, costs and writes is here; the drawing (ShopView) only reads
// the panels' states and calls these operations, as the autopilot and the tests do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "ui/GameUI.h"

namespace rb {

struct OutfitData;
struct PowerUpData;
struct WeaponEntry;
class StickShopDisplayController;

// One bar of the weapon panel: the level-0 part and the current level's, as bar lengths
// (0..1, through the registry's display curve).
struct PropertyBar {
  float base = 0;
  float upgraded = 0;
  bool showUpgraded = false;
};

// The panel of the selected weapon: its figures, ownership and the three buttons.
class WeaponPropertyPanelUI {
 public:
  WeaponEntry* linkWeapon = nullptr;
  // The authored maxima each figure is divided by before the display curve: the damage
  // multiplier, shots a second, the recoil force.
  float maxDamage = 1, maxRate = 1, maxRecoil = 200;

  struct State {
    std::string name, picture;  // "weapon-" + id
    PropertyBar damage, rate, recoil;
    std::string ammoText;       // "12", or "12 + 3" above level 0
    bool owned = false;
    std::string levelText;      // "Level 4" when owned
    float progress = 0;         // experience towards the next level; 1 at the last level
    bool maxLevel = false;
    std::string lockedText;     // how to unlock it, when not owned
    bool showBuy = false, showUpgrade = false, showVideo = false;
    int64_t buyPrice = 0, upgradePrice = 0;
  };
  State GetState() const;

  // Buy (not owned): the weapon's price. Upgrade (owned, below the last level):
  // GetPriceUpgrade of its level. Both past the scene guard; with too few coins nothing
  // changes and the coin counters play their not-enough animation.
  void ClickBuy();
  void ClickUpgrade();
  // A rewarded video ("rewarded_upgrade_weapon_"); watched to the end it raises the level
  // and logs "rewarded_upgrade_weapon".
  void ClickUpgradeVideo();

 private:
  // What the scene guard knows each button by.
  char buyButton_ = 0, upgradeButton_ = 0, videoButton_ = 0;
};

// The panel of the selected outfit: price, bars, and buy / equip / equipped.
class OutfitPropertyPanelUI {
 public:
  OutfitData* linkOutfit = nullptr;
  float maxHeal = 0.5f, maxSpeed = 0.3f, maxArmor = 60, maxEvade = 60;

  struct State {
    std::string name;
    bool owned = false;
    bool showBuy = false, canAfford = false, showEquip = false, showEquipping = false;
    int64_t price = 0;
    std::string priceText;
    float healBar = 0, armorBar = 0, evadeBar = 0, speedBar = 0;
  };
  State GetState() const;
  // Past the scene guard: bought (coins, ownership and equipping in one write) and worn at
  // once, or the not-enough animation.
  void ClickBuy();
  void ClickEquip();

 private:
  char buyButton_ = 0, equipButton_ = 0;
};

// The panel of the selected power-up: what it does and the charges left.
class PowerUpPanelUI {
 public:
  PowerUpData* linkPowerUp = nullptr;
  struct State {
    std::string name, picture, description, amountText;  // amountText: "x" + charges
  };
  State GetState() const;
};

class ShopUI : public GameUI {
 public:
  // The selection of each list. The authored start selections: -1 is the equipped weapon
  // and the equipped outfit (the first item when that is none), and the first power-up.
  int SelectedWeaponID = -1;
  int SelectedOutfitID = -1;
  int SelectedBoosterID = -1;
  // The lists' items by id, in the registry's order.
  std::vector<int> weaponItems, outfitItems, boosterItems;
  WeaponPropertyPanelUI weaponPanel;
  OutfitPropertyPanelUI outfitPanel;
  PowerUpPanelUI powerUpPanel;
  Ref<StickShopDisplayController> display;

  // The machine's shop screen, or null.
  static ShopUI* gInstance();

  // Shown: the preview stickman steps onto its stage (the view dims the scene behind).
  void SShow() override;
  void HHide() override;
  // Past the app guard (0.1 s): the "close_shop" interstitial, then the menu.
  void ClickBack() override;

  // An item of a list tapped (past the scene guard, and not the selected one already):
  // its border lights, its panel fills; a weapon goes into the preview's hands, an outfit
  // onto the preview. False when nothing changed.
  bool SelectWeapon(int id);
  bool SelectOutfit(int id);
  bool SelectBooster(int id);
  // Makes the lists from the registry and selects the start items (once; the first show
  // does it too).
  void BuildLists();
  // Fire pressed and released: the preview's attack, while it shows holding a weapon.
  void ClickFire(bool pressed);

 protected:
  void OnStart() override { BuildLists(); }

 private:
  void ApplyWeapon(int id);
  void ApplyOutfit(int id);
  void ApplyBooster(int id);
  bool built_ = false;
};

// The level the preview holds a weapon at: its own when owned, else the first.
int PreviewLevel(const WeaponEntry& weapon);

}  // namespace rb
