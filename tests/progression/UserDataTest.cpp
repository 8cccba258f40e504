// The profile: defaults, 64-bit coins and damaged coin texts, levelling, settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionTestSupport.h"
#include "core/Log.h"
#include "progression/ButtonOnOff.h"
#include "progression/UserData.h"

namespace rb {
namespace {

using UserDataTest = test::ProgressionTest;

TEST_F(UserDataTest, FreshProfileDefaults) {
  EXPECT_EQ(UserData::Coin(), 0);
  EXPECT_EQ(UserData::PlayerExp(), 0);
  EXPECT_EQ(UserData::PlayerLevel(), 1);
  EXPECT_EQ(UserData::CurrentPlayingLevel(), 1);
  EXPECT_EQ(UserData::EquippingWeaponID(), -1);
  EXPECT_EQ(UserData::EquippingOutfitID(), 0);
  EXPECT_TRUE(UserData::Is("MenuVisual"));
  EXPECT_TRUE(UserData::Is("ShowDamage"));
  EXPECT_FALSE(UserData::Is("Vibration"));
  EXPECT_FALSE(UserData::Is("SomethingNew"));
  EXPECT_FALSE(PersistenData::TutorialCompleted());
  EXPECT_TRUE(PersistenData::Music());
}

TEST_F(UserDataTest, CoinsAreSixtyFourBitTextAndNotify) {
  int notified = 0;
  EventSubscription<> sub(UserData::onCoinChange, [&] { ++notified; });
  UserData::SetCoin(5'000'000'000LL);
  UserData::AddCoin(-1);
  EXPECT_EQ(UserData::Coin(), 4'999'999'999LL);
  EXPECT_EQ(store().GetString("Coin"), "4999999999");
  EXPECT_EQ(notified, 2);
}

TEST_F(UserDataTest, CoinsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
  // Found by fuzzing: a total edited up to the limit turned into a debt with the next reward.
  store().SetString("Coin", "9223372036854775807");
  UserData::AddCoin(150);
  EXPECT_EQ(store().GetString("Coin"), "9223372036854775807");
  store().SetString("Coin", "-9223372036854775800");
  UserData::AddCoin(-100);
  EXPECT_EQ(store().GetString("Coin"), "-9223372036854775808");
}

TEST_F(UserDataTest, DamagedCoinTextReadsZeroWithOneLogLineAndIsRepairedByTheNextWrite) {
  log::Capture cap;
  for (const char* bad : {"12abc", "", "99999999999999999999"}) {
    store().SetString("Coin", bad);
    EXPECT_EQ(UserData::Coin(), 0) << bad;
    EXPECT_EQ(UserData::Coin(), 0) << bad;
  }
  EXPECT_EQ(cap.Count("\"Coin\""), 3);  // one line per damaged value, not per read
  UserData::AddCoin(40);
  EXPECT_EQ(store().GetString("Coin"), "40");
  // A number written under the key by other code is kept rather than lost.
  store().SetInt("Coin", 75);
  EXPECT_EQ(UserData::Coin(), 75);
}

TEST_F(UserDataTest, ExperienceRaisesAtMostOneLevelPerWrite) {
  std::vector<int> levels;
  std::vector<std::pair<int, int>> expSeen;
  EventSubscription<int> up(UserData::onLevelUp, [&](int l) { levels.push_back(l); });
  EventSubscription<> exp(UserData::onExpChange, [&] { expSeen.push_back({UserData::PlayerLevel(), UserData::PlayerExp()}); });

  UserData::SetPlayerExp(1370);  // exactly the requirement of level 1: no level-up
  EXPECT_EQ(UserData::PlayerLevel(), 1);
  UserData::SetPlayerExp(900);
  UserData::SetPlayerExp(UserData::PlayerExp() + 600);  // the worked example: 1500 > 1370
  EXPECT_EQ(UserData::PlayerLevel(), 2);
  EXPECT_EQ(UserData::PlayerExp(), 0);
  UserData::SetPlayerExp(1'000'000);  // enough for many levels: still one
  EXPECT_EQ(UserData::PlayerLevel(), 3);
  EXPECT_EQ(UserData::PlayerExp(), 0);
  EXPECT_EQ(levels, (std::vector<int>{2, 3}));
  // Listeners of the outer write see the final state.
  EXPECT_EQ(expSeen.back(), (std::pair<int, int>{3, 0}));

  UserData::SetPlayerExp(1740);
  EXPECT_FLOAT_EQ(UserData::GetExpFillAmount(), 1740.0f / 2112.0f);
}

TEST_F(UserDataTest, LevelUpRaisesTheLevelWeaponAchievements) {
  WeaponProperty& reward = gm->GetWeaponPrefab(11)->property;  // unlocked at player level 3
  UserData::SetPlayerLevel(2);
  EXPECT_FALSE(reward.PrefHasWeapon());
  UserData::SetPlayerLevel(3);
  EXPECT_TRUE(reward.PrefHasWeapon());
  EXPECT_EQ(gm->achievementWeapons[0].Progress(), 3);
}

TEST_F(UserDataTest, SettingsReadOnlyOneAsOnAndNotifyByName) {
  std::vector<std::string> names;
  EventSubscription<const std::string&> sub(UserData::onChangeParameterBool, [&](const std::string& n) { names.push_back(n); });
  UserData::Set("ShowDamage", 0);
  EXPECT_FALSE(UserData::Is("ShowDamage"));
  UserData::Set("Vibration", 2);
  EXPECT_FALSE(UserData::Is("Vibration"));
  UserData::Set("Vibration", 1);
  EXPECT_TRUE(UserData::Is("Vibration"));
  EXPECT_EQ(names, (std::vector<std::string>{"ShowDamage", "Vibration", "Vibration"}));
}

TEST_F(UserDataTest, ToggleFlipsItsOwnSettingAndFollowsOutsideChanges) {
  std::vector<bool> shown;
  ButtonOnOff toggle("MenuVisual", [&](bool on) { shown.push_back(on); });
  ButtonOnOff other("Vibration");
  toggle.Click(false);  // clicks blocked: nothing
  toggle.Click(true);
  EXPECT_FALSE(UserData::Is("MenuVisual"));
  other.Click(true);                // another setting: the toggle does not refresh
  UserData::Set("MenuVisual", 1);   // changed elsewhere: it follows
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));
}

}  // namespace
}  // namespace rb
