// Power-up charges and the in-match button; outfit ownership, buying and equipping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionTestSupport.h"
#include "progression/OutfitData.h"
#include "progression/PowerUpData.h"
#include "progression/UserData.h"

namespace rb {
namespace {

using ShopTest = test::ProgressionTest;

// Checks the shop and the in-match power-up button against the stored profile and the game manager
// from the fixture. Charges, coins, outfit ownership and the equipped id live in the store, and a
// purchase changes the last three and the player parameters in one call. The fake player stands in
// for the match: its two switches decide whether a press is accepted, and it records the id of
// each power-up performed.
struct FakePlayer : IPowerUpTarget {
  bool alive = true, shown = true;
  std::vector<int> performed;
  bool IsPlayerAlive() const override { return alive; }
  bool IsControlShown() const override { return shown; }
  void PerformPowerUp(const PowerUpData& p) override { performed.push_back(p.id); }
};

TEST_F(ShopTest, FreshProfileHasThreeChargesAndOwnsOnlyOutfitZero) {
  for (const PowerUpData& p : gm->powerUpPools) EXPECT_EQ(p.Amount(), 3) << p.PrefKey();
  EXPECT_EQ(gm->GetPowerUpData(1)->PrefKey(), "PowerUp_Immortal");
  EXPECT_TRUE(gm->GetOutfitData(0)->PrefHasOutfit());
  EXPECT_FALSE(gm->GetOutfitData(1)->PrefHasOutfit());
  EXPECT_EQ(UserData::EquippingOutfitID(), 0);
  gm->UnlockAll = true;
  EXPECT_TRUE(gm->GetOutfitData(2)->PrefHasOutfit());
}

TEST_F(ShopTest, TheWornOutfitIsTheEquippedOneOnlyWhenItIsOwned) {
  store().SetInt("Outfit1", 1);  // bought; outfit 2 never was
  struct Case {
    int equipped, worn;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {999, 0}, {-4, 0}};
  // Owned ids 0 and 1 come back unchanged; the unowned 2 and the ids 999 and -4 fall back to
  // outfit 0.
  for (const Case& c : cases) {
    UserData::SetEquippingOutfitID(c.equipped);
    EXPECT_EQ(WornOutfitID(), c.worn) << "equipped " << c.equipped;
  }
  UserData::SetEquippingOutfitID(2);
  gm->UnlockAll = true;  // the developer switch owns everything
  EXPECT_EQ(WornOutfitID(), 2);
}

TEST_F(ShopTest, PowerUpButtonSpendsOneChargePerAcceptedPress) {
  FakePlayer player;
  std::vector<std::string> labels;
  ButtonUsePowerUpUI button(2);
  // Set before Create, because the expected labels begin with x3, the count before the first
  // press.
  button.onLabelChange = [&](const std::string& l) { labels.push_back(l); };
  button.Create(*gm);
  EXPECT_TRUE(button.Press(player));
  player.alive = false;
  EXPECT_FALSE(button.Press(player));  // dead: nothing changes
  player.alive = true;
  player.shown = false;
  EXPECT_FALSE(button.Press(player));  // controls hidden (between waves)
  player.shown = true;
  EXPECT_TRUE(button.Press(player));
  EXPECT_TRUE(button.Press(player));
  EXPECT_FALSE(button.Press(player));  // no charge left
  EXPECT_EQ(player.performed, (std::vector<int>{2, 2, 2}));
  gm->GetPowerUpData(2)->AddPowerUpAmount(2);  // bought elsewhere: the label follows
  // Refused presses add no label. The last x2 is 0 + 2 charges, reported without a press.
  EXPECT_EQ(labels, (std::vector<std::string>{"x3", "x2", "x1", "x0", "x2"}));

  ButtonUsePowerUpUI unknown(9);
  unknown.Create(*gm);
  // The player is alive with its controls shown again, so the id alone causes this refusal.
  EXPECT_FALSE(unknown.Press(player));
}

TEST_F(ShopTest, BuyingAtExactlyThePriceEquipsAndChangesTheParametersAtOnce) {
  // Loaded before the purchase, so the 360 read later shows that buying refreshes the parameters
  // without another Load.
  PlayerParameterManager::Load(*gm);
  OutfitData& armour = *gm->GetOutfitData(1);  // price 1000, +20 % health
  UserData::SetCoin(999);
  EXPECT_EQ(OutfitShop::Buy(armour, true), OutfitShop::BuyResult::NotEnoughCoins);
  EXPECT_EQ(OutfitShop::GetPanelState(armour).buyPicture, "button-gray");
  EXPECT_EQ(UserData::Coin(), 999);
  UserData::SetCoin(1000);
  EXPECT_EQ(OutfitShop::GetPanelState(armour).buyPicture, "button-green");
  // The coins suffice here, so the false flag alone refuses. The next call still finds the full
  // 1000, so a refusal costs nothing.
  EXPECT_EQ(OutfitShop::Buy(armour, false), OutfitShop::BuyResult::Refused);
  EXPECT_EQ(OutfitShop::Buy(armour, true), OutfitShop::BuyResult::Bought);
  EXPECT_EQ(UserData::Coin(), 0);
  EXPECT_EQ(store().GetInt("Outfit1"), 1);
  EXPECT_EQ(UserData::EquippingOutfitID(), 1);
  // 300 x 1.2 = 360.
  EXPECT_FLOAT_EQ(PlayerParameterManager::GetPlayerParameter(CharacterParameterType::maxHealth, nullptr, nullptr), 360);
  // No coins are left, yet the answer is not NotEnoughCoins: ownership is checked before the
  // price.
  EXPECT_EQ(OutfitShop::Buy(armour, true), OutfitShop::BuyResult::AlreadyOwned);

  OutfitShop::PanelState s = OutfitShop::GetPanelState(armour);
  EXPECT_FALSE(s.showBuy);
  EXPECT_TRUE(s.showEquipping);
  EXPECT_FALSE(s.showEquip);
  EXPECT_EQ(s.priceText, "1000");
  EXPECT_TRUE(OutfitShop::Equip(*gm->GetOutfitData(0), true));
  EXPECT_FALSE(OutfitShop::Equip(*gm->GetOutfitData(0), true));  // already worn
  EXPECT_FALSE(OutfitShop::Equip(*gm->GetOutfitData(2), true));  // not owned
  EXPECT_TRUE(OutfitShop::GetPanelState(armour).showEquip);
  EXPECT_FALSE(OutfitShop::GetPanelState(*gm->GetOutfitData(0)).showBuy);
}

}  // namespace
}  // namespace rb
