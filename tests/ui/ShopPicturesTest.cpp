// The spending screens drawn in the game scene on a 16:9 desktop, a 19.5:9 phone and a 4:3
// tablet, every screen and panel once: the pictures are saved (shop_pictures/ in the working
// folder, or $RB_SHOP_PICTURES_DIR) for a person to look at, and checked by rule: nothing
// leaves the screen or its safe border, no neighbours overlap, no text is cut or too small.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "ShopScreensFixture.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTestSupport.h"
#include "progression/BaseTalent.h"
#include "progression/GameManager.h"
#include "ui/ShopUI.h"
#include "ui/UITalents.h"
#include "ui/UIUpgradeCharacterParameter.h"

namespace rb {
namespace {

std::string OutDir() {
  const char* env = std::getenv("RB_SHOP_PICTURES_DIR");
  std::string dir = env ? env : "shop_pictures";
  std::filesystem::create_directories(dir);
  return dir;
}

struct ShopPictures : shoptest::ShopScene {
  struct Size {
    int w, h;
  };
  static constexpr Size kSizes[] = {{1280, 720}, {2340, 1080}, {1024, 768}};

  // Each size: `prepare` (after the screen shows), a picture, the rules.
  void Shoot(const std::string& name, gui::Widget& screen, const std::function<void()>& prepare = {}) {
    for (Size s : kSizes) {
      SCOPED_TRACE(name + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
      if (prepare) prepare();
      Settle();
      auto dev = Draw(s.w, s.h);
      ASSERT_NE(dev, nullptr);
      const std::string file = OutDir() + "/" + name + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
      EXPECT_TRUE(dev->SavePng(file)) << file;
      gui::test::Audit(Root(), screen, file);
    }
  }
};

TEST_F(ShopPictures, EveryScreenAndPanelFitsEveryScreenShape) {
  // A profile with something of everything: owned and locked weapons, one at its last level,
  // a bought outfit, a parameter far up, talents learned, points left.
  OpenScene(12500);
  GameManager& gm = *GameManager::gInstance();
  gm.weaponPools[1].property.SetPrefCurrentLevel(3);
  gm.weaponPools[1].property.SetPrefCurrentExp(900);
  gm.weaponPools[2].property.SetPrefCurrentLevel(9);
  gm.outfitPools[2].PrefUnlockOutfit();
  gm.upgradeCharacters[4]->SetPrefLevel(12);
  UserData::SetPlayerLevel(6);
  gm.talents[0]->SetPrefTalentLevel(2);
  gm.talents[2]->SetPrefTalentLevel(0);

  OpenScreen("shop");
  ShopUI& shop = *ShopUI::gInstance();
  ShopView& view = View<ShopView>();
  struct Pick {
    const char* name;
    ShopView::Tab tab;
    std::function<void()> select;
  };
  const Pick picks[] = {
      {"shop_weapon_owned", ShopView::Tab::Weapons, [&] { shop.SelectWeapon(gm.weaponPools[1].property.id); }},
      {"shop_weapon_locked", ShopView::Tab::Weapons, [&] { shop.SelectWeapon(gm.weaponPools[12].property.id); }},
      {"shop_weapon_max", ShopView::Tab::Weapons, [&] { shop.SelectWeapon(gm.weaponPools[2].property.id); }},
      {"shop_outfit_for_sale", ShopView::Tab::Outfits, [&] { shop.SelectOutfit(gm.outfitPools[4].id); }},
      {"shop_outfit_owned", ShopView::Tab::Outfits, [&] { shop.SelectOutfit(gm.outfitPools[2].id); }},
      {"shop_powerup", ShopView::Tab::PowerUps, [&] { shop.SelectBooster(gm.powerUpPools[1].id); }},
  };
  for (const Pick& p : picks) {
    Shoot(p.name, view.screen(), [&] {
      view.ShowTab(p.tab);
      p.select();
      Frame(20);  // the preview takes its weapon a step or two later
      shop.ClickFire(true);
    });
    shop.ClickFire(false);
  }

  OpenScreen("upgrade");
  UpgradeView& upgrade = View<UpgradeView>();
  Shoot("upgrade", upgrade.screen());
  Shoot("upgrade_open", upgrade.screen(), [&] {
    UIUpgradeCharacterParameter::gInstance()->openRow = -1;
    Settle();
    UIUpgradeCharacterParameter::gInstance()->ClickRow(4);
  });

  OpenScreen("talents");
  TalentsView& talents = View<TalentsView>();
  for (auto [name, branch] : {std::pair{"talents_damage", TalentsView::Branch::Damage},
                              std::pair{"talents_defense", TalentsView::Branch::Defense},
                              std::pair{"talents_utility", TalentsView::Branch::Utility}}) {
    Shoot(name, talents.screen(), [&, branch = branch] { talents.ShowBranch(branch); });
  }
  UITalents& logic = *UITalents::gInstance();
  Shoot("talent_learn", talents.learnPopup(), [&] {
    talents.ShowBranch(TalentsView::Branch::Damage);
    if (!UITalentLearnPopup::gInstance()->IsShow) logic.ClickItem(0);
  });
  UITalentLearnPopup::gInstance()->HHide();
  Settle();
  Shoot("talent_require", talents.learnPopup(), [&] {
    talents.ShowBranch(TalentsView::Branch::Defense);
    if (!UITalentLearnPopup::gInstance()->IsShow) logic.ClickItem(14);
  });
}

}  // namespace
}  // namespace rb
