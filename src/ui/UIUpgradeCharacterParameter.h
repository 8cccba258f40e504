// The character-upgrade screen as logic: one row per upgradable parameter (damage, rate of
// fire, critical chance and damage, health, armour, evasion, speed), each with its value
// now and at the next level, its level, description and price. Tapping a row opens its
// upgrade part (every other row hides); Cancel closes it. Upgrade pays in coins, the video
// upgrade watches a rewarded video; Back leaves through an interstitial.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/GameUI.h"

namespace rb {

class BaseCharacterParameter;

// One row: the texts it shows for its parameter's stored level L.
class UICharacterParameterItem {
 public:
  BaseCharacterParameter* linkParameter = nullptr;

  struct State {
    std::string name;
    std::string icon;         // "character-parameter" + upgradeID
    std::string value;        // GetStringBaseValue(L)
    std::string valueToNext;  // the same + "→[00FF00]" + GetStringBaseValue(L + 1)
    std::string levelText;    // "Level " + (L + 1)
    std::string description;  // GetDescription(L)
    int64_t price = 0;        // GetUpgradeRequire(L)
    bool maxLevel = false;    // nothing more to buy
  };
  State GetState() const;
};

class UIUpgradeCharacterParameter : public GameUI {
 public:
  static constexpr int kRows = 8;
  std::vector<UICharacterParameterItem> items;
  int openRow = -1;  // the row whose upgrade part shows, or -1

  // The machine's upgrade screen, or null.
  static UIUpgradeCharacterParameter* gInstance();

  // Makes the rows from the registry (once; the first show does it too).
  void BuildRows();
  // Showing the screen closes any open row.
  void SShow() override;
  // Past the app guard (0.1 s): the "close_upgrade" interstitial, then the menu.
  void ClickBack() override;
  // Each past the app guard (0.1 s).
  void ClickRow(int index);
  void ClickCancel();
  // The open row's parameter, for GetUpgradeRequire of its level: with too few coins
  // nothing changes (the coin counters play their not-enough animation); a price below 1
  // or the last level is refused. Coins and level are one write.
  void ClickUpgrade();
  // A rewarded video ("ingame_"); watched to the end it raises the level and logs
  // "rewarded_upgrade_parameter".
  void ClickUpgradeVideo();

 protected:
  void OnStart() override { BuildRows(); }

 private:
  BaseCharacterParameter* OpenParameter() const;
  bool built_ = false;
  char cancelButton_ = 0, upgradeButton_ = 0, videoButton_ = 0;
};

}  // namespace rb
