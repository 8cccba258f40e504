// The drawing of the spending screens in the scene's interface root: the shop, the
// character upgrades and the talents (with the learn pop-up), laid out in
// content/ui/shop_screens.json. Each view shows its screen while the logic says it shows,
// fills it from the logic's states every frame and wires every button to the logic's
// operation, so a tap, the keyboard and a gamepad all reach what the tests and the
// autopilot call.
#pragma once

#include <vector>

#include "ui/ScreenHost.h"

namespace rb {

namespace gui {
class Button;
class Icon;
class Label;
class Panel;
class Popup;
class ProgressBar;
class Screen;
class ScrollView;
class Widget;
}  // namespace gui

class CoinCounter;

namespace screens {
class HoldButton;
class ItemCard;
class OutfitPicture;
class ShopPreviewStage;
class TalentTree;
class TwoPartBar;
}  // namespace screens

class ShopView : public ScreenView {
 public:
  enum class Tab { Weapons, Outfits, PowerUps };
  gui::Screen& screen();
  Tab tab() const { return tab_; }
  void ShowTab(Tab t) { tab_ = t; }
  // The cards of each list, in the registry's order.
  std::vector<screens::ItemCard*> weaponCards, outfitCards, powerUpCards;
  gui::Button* buy = nullptr;
  gui::Button* upgrade = nullptr;
  gui::Button* video = nullptr;
  gui::Button* outfitBuy = nullptr;
  gui::Button* equip = nullptr;
  screens::HoldButton* fire = nullptr;
  CoinCounter* coins = nullptr;
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  void Fill();
  gui::Screen* screen_ = nullptr;
  Tab tab_ = Tab::Weapons;
  gui::Button* tabs_[3] = {};
  gui::Widget* panels_[3] = {};
  gui::ScrollView* lists_[3] = {};
  // The weapon panel.
  gui::Label *weaponName_ = nullptr, *level_ = nullptr, *locked_ = nullptr, *ammo_ = nullptr, *maxLevel_ = nullptr;
  gui::Icon* weaponPicture_ = nullptr;
  gui::ProgressBar* progress_ = nullptr;
  screens::TwoPartBar *damage_ = nullptr, *rate_ = nullptr, *recoil_ = nullptr;
  // The outfit panel.
  gui::Label *outfitName_ = nullptr, *ownership_ = nullptr, *equipped_ = nullptr;
  screens::OutfitPicture* outfitPicture_ = nullptr;
  screens::TwoPartBar *heal_ = nullptr, *armor_ = nullptr, *evade_ = nullptr, *speed_ = nullptr;
  // The power-up panel.
  gui::Label *powerUpName_ = nullptr, *description_ = nullptr, *amount_ = nullptr;
  gui::Icon* powerUpPicture_ = nullptr;
  bool keyFire_ = false;
  bool viewFire_ = false;  // what this view last told the shop about Fire
};

class UpgradeView : public ScreenView {
 public:
  gui::Screen& screen();
  std::vector<gui::Button*> rows;
  gui::Button* upgrade = nullptr;
  gui::Button* video = nullptr;
  gui::Button* cancel = nullptr;
  CoinCounter* coins = nullptr;
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  struct RowParts {
    gui::Icon* icon = nullptr;
    gui::Label *name = nullptr, *level = nullptr, *value = nullptr, *price = nullptr;
  };
  gui::Screen* screen_ = nullptr;
  std::vector<RowParts> parts_;
  gui::Panel* detail_ = nullptr;
  gui::Label *detailName_ = nullptr, *detailLevel_ = nullptr, *detailValue_ = nullptr, *detailDescription_ = nullptr,
             *detailMax_ = nullptr;
};

class TalentsView : public ScreenView {
 public:
  enum class Branch { Damage, Defense, Utility };
  gui::Screen& screen();
  gui::Popup& learnPopup();
  Branch branch() const { return branch_; }
  void ShowBranch(Branch b) { branch_ = b; }
  // One node per talent of the registry, in its order (the learn pop-up's item index).
  std::vector<screens::ItemCard*> nodes;
  gui::Button* learn = nullptr;
  gui::Button* reset = nullptr;
  gui::Button* resetAll = nullptr;
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  gui::Screen* screen_ = nullptr;
  gui::Popup* popup_ = nullptr;
  Branch branch_ = Branch::Damage;
  gui::Button* tabs_[3] = {};
  screens::TalentTree* trees_[3] = {};
  std::vector<int> nodeBranch_;  // per node
  gui::Label *points_ = nullptr, *spent_ = nullptr;
  gui::Icon* learnIcon_ = nullptr;
  gui::Label *learnName_ = nullptr, *learnLevel_ = nullptr, *learnDescription_ = nullptr, *require_ = nullptr;
};

}  // namespace rb
