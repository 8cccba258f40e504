// The profile: defaults, 64-bit coins and damaged coin texts, levelling, settings.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "ProgressionTestSupport.h"
#include "core/Log.h"
#include "progression/ButtonOnOff.h"
#include "progression/StoredNumbers.h"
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

// A stored level of 390 or more made the requirement wrap to INT_MIN; the level-up then
// reset the experience, which levelled up again, until the stack ran out, and the level
// the crash left behind crashed every later start.
TEST_F(UserDataTest, StoredLevelsOutsideTheGameReadAsTheNearestAndALevelUpNeverRecurses) {
  struct Case {
    const char* key;
    int stored;
    int reads;
  };
  const Case cases[] = {
      {"PlayerLevel", 390, stored::kMaxPlayerLevel}, {"PlayerLevel", INT_MAX, stored::kMaxPlayerLevel},
      {"PlayerLevel", -87000, 1},                    {"PlayerLevel", 0, 1},
      {"CurrentLevel", INT_MAX, stored::kMaxPlayingLevel}, {"CurrentLevel", INT_MIN, 1},
      {"PlayerExp", -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    store().DeleteAll();
    store().SetInt(c.key, c.stored);
    log::Capture cap;
    const int level = std::string_view(c.key) == "PlayerLevel" ? UserData::PlayerLevel()
                      : std::string_view(c.key) == "CurrentLevel" ? UserData::CurrentPlayingLevel()
                                                                  : UserData::PlayerExp();
    EXPECT_EQ(level, c.reads);
    UserData::SetPlayerExp(UserData::PlayerExp() + 5'000'000);  // a gain as a match pays it
    EXPECT_GE(UserData::PlayerLevel(), 1);
    EXPECT_LE(UserData::PlayerLevel(), stored::kMaxPlayerLevel);
    EXPECT_GE(UserData::PlayerExp(), 0);
    EXPECT_EQ(cap.Count("\"" + std::string(c.key) + "\" holds"), 1) << cap.Text();
  }
  // At the last level experience still adds up, and nothing levels past it.
  store().DeleteAll();
  UserData::SetPlayerLevel(stored::kMaxPlayerLevel + 5);
  EXPECT_EQ(UserData::PlayerLevel(), stored::kMaxPlayerLevel);
  UserData::SetPlayerExp(INT_MAX);
  EXPECT_EQ(UserData::PlayerLevel(), stored::kMaxPlayerLevel);
  EXPECT_EQ(UserData::PlayerExp(), INT_MAX);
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
