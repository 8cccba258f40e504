// The main menu and the meta screens it opens, as a player meets them in the game scene:
// drawn by the interface toolkit and answered by taps and keys, each press reaching the
// same operations the tests and the autopilot call.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/device/DeviceClock.h"
#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ScrollView.h"
#include "match/MatchSceneFixture.h"
#include "match/MenuVisualEffectController.h"
#include "meta/missions/MissionManager.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "ui/CoinCounter.h"
#include "ui/ControlsScreen.h"
#include "ui/MenuScreens.h"
#include "ui/MenuUI.h"
#include "ui/MetaScreens.h"
#include "ui/SettingsScreens.h"
#include "ui/SettingsUI.h"
#include "ui/UIController.h"
#include "ui/VersusUI.h"
#include "support/PlayerPresses.h"

using namespace rb;

namespace {

struct MenuScreens : matchtest::MatchScene, testinput::PlayerPresses<MenuScreens> {
  Input input;
  std::unique_ptr<device::FakeClock> clock;

  void SetUp() override {
    MatchScene::SetUp();
    Services::Get().input = &input;
    clock = std::make_unique<device::FakeClock>(DateTime::Civil(2024, 3, 10, 12, 0, 0), 0, 0);
  }
  void TearDown() override {
    MatchScene::TearDown();
    Services::Get().input = nullptr;
    clock.reset();
  }
  // The game scene as a start opens it: on the menu, the day's gift first.
  void OpenMenuScene() {
    world.reset();
    MissionManager::Reset();
    world = std::make_unique<World>();
    matchscene::BuildMenu(*world);
    Frame(30);  // the first screen has come in
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      input.BeginFrame();
      clock->Advance(matchtest::kFrame);
      Frames(1);
    }
  }
  MenuScreensView& View() { return *world->FindObjectOfType<MenuScreensView>(); }
  gui::Button& ButtonOf(gui::Widget& screen, const char* name) {
    gui::Button* b = screen.FindAs<gui::Button>(name);
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }
  GameUIState State() { return UIController::gInstance()->GetCurrentState(); }
  bool FightRuns() { return MenuVisualEffectController::gInstance()->IsRunning(); }
  // Past the day's gift, on the menu.
  void ToMenu() {
    OpenMenuScene();
    if (State() == GameUIState::DailyReward) {
      Tap(ButtonOf(View().daily(), "claim"));
      Frame(30);
    }
    ASSERT_EQ(State(), GameUIState::Menu);
  }
};

TEST_F(MenuScreens, TheDailyGiftShowsOnANewDayOnceAndTheMenuFollows) {
  OpenMenuScene();
  ASSERT_EQ(State(), GameUIState::DailyReward) << "a first start offers day 1";
  EXPECT_TRUE(View().daily().AcceptsInput());
  EXPECT_TRUE(FightRuns()) << "the gift floats over the fight";
  EXPECT_EQ(MenuController::LoginCount(), 1);
  EXPECT_TRUE(View().daily().Find("glow0")->visible);
  EXPECT_FALSE(View().daily().Find("glow1")->visible);

  Tap(ButtonOf(View().daily(), "claim"));
  EXPECT_EQ(UserData::Coin(), 500);
  EXPECT_EQ(State(), GameUIState::Menu);
  Frame(30);
  EXPECT_TRUE(View().menu().AcceptsInput());
  EXPECT_TRUE(FightRuns()) << "the fight goes on behind the menu";
  EXPECT_EQ(View().coins().number().value(), 500);

  OpenMenuScene();  // the same day again
  EXPECT_EQ(State(), GameUIState::Menu);
  EXPECT_EQ(UserData::Coin(), 500);

  clock->Advance(24 * 3600);  // the next day
  OpenMenuScene();
  ASSERT_EQ(State(), GameUIState::DailyReward);
  EXPECT_EQ(DailyRewardScreen::gInstance()->logic->todayEarn, 800);
  EXPECT_TRUE(View().daily().Find("glow1")->visible);
  Key(Key::Escape);  // Back takes the plain gift
  EXPECT_EQ(UserData::Coin(), 1300);
  EXPECT_EQ(State(), GameUIState::Menu);
}

TEST_F(MenuScreens, TwoTapsOnPlayWithinHalfASecondStartOneMatch) {
  ToMenu();
  MenuUI* menu = MenuUI::gInstance();
  gui::Button& play = ButtonOf(View().menu(), "play");
  Tap(play);
  CharacterInformation* first = Match().mainPlayer();
  menu->ClickPlay();  // a hurried second press, a frame after the first
  EXPECT_EQ(menu->playCount(), 1);
  EXPECT_EQ(Match().mainPlayer(), first) << "the match started is not replaced";
  EXPECT_EQ(State(), GameUIState::PreGame) << "the match opens on the weapon choice";
  EXPECT_NE(first, nullptr);
  EXPECT_FALSE(FightRuns()) << "the menu's fight stops for the match";
  Frame(25);  // 0.45 s after the first press: still refused
  menu->ClickPlay();
  EXPECT_EQ(menu->playCount(), 1);
  EXPECT_FALSE(View().menu().visible);
  Frame(6);  // past 0.5 s: Play starts a fresh match
  menu->ClickPlay();
  EXPECT_EQ(menu->playCount(), 2);
}

TEST_F(MenuScreens, TheBadgesFollowTalentPointsAndMissionsToCollect) {
  ToMenu();
  gui::Button& talents = ButtonOf(View().menu(), "talents");
  gui::Button& missions = ButtonOf(View().menu(), "missions");
  ASSERT_GT(GameManager::gInstance()->TalentPointLeft(), 0) << "a new player has a point to spend";
  EXPECT_EQ(talents.badge, "!");

  // Every mission collected: the missions badge goes out; a point spent, so does the talents'.
  MissionManager::todayMissions[0]->SetProgress(MissionManager::todayMissions[0]->GetAmount());
  MenuUI::gInstance()->CheckNoty();
  Frame();
  EXPECT_EQ(missions.badge, "!");
  Tap(missions);
  Frame(30);
  ASSERT_EQ(State(), GameUIState::DailyMission);
  for (gui::Button* tab : {&ButtonOf(View().missions(), "tabDaily"), &ButtonOf(View().missions(), "tabAchievements")}) {
    Tap(*tab);
    Frame(2);
    for (int guard = 0; guard < 20; ++guard) {
      gui::Button* ready = nullptr;
      for (auto& row : View().missions().FindAs<gui::ScrollView>("list")->content().children()) {
        auto* b = row->FindAs<gui::Button>("collect");
        if (row->visible && b && b->enabled) ready = b;
      }
      if (!ready) break;
      ready->Click();
      Frame(10);  // the click guard's 0.1 s
    }
  }
  Key(Key::Escape);
  Frame(30);
  ASSERT_EQ(State(), GameUIState::Menu);
  EXPECT_EQ(missions.badge, "");
  PersistentStore::Current().SetInt("Talents_DefenseRevival_Level", 0);
  UserData::onTalentChange.Invoke();
  ASSERT_EQ(GameManager::gInstance()->TalentPointLeft(), 0);
  Frame();
  EXPECT_EQ(talents.badge, "");
}

TEST_F(MenuScreens, NotEnoughCoinsShakesTheShownCoinCounterThreeTimesAndFlashesItRed) {
  ToMenu();
  CoinCounter& coins = View().coins();
  const int64_t before = UserData::Coin();
  EXPECT_EQ(CoinCounter::NotEnough(), 1) << "the menu shows one coin counter";
  int turns = 0;
  float last = 0;
  bool red = false;
  for (int i = 0; i < 40; ++i) {
    Frame();
    const float x = coins.offset.x;
    if (x * last < 0) ++turns;
    if (x != 0) last = x;
    red = red || (coins.number().color.r > 0.85f && coins.number().color.g < 0.4f);
    EXPECT_EQ(View().exp().offset.x, 0) << "only coins are short";
  }
  EXPECT_GE(turns, 5) << "three swings each way";
  EXPECT_TRUE(red);
  EXPECT_FALSE(coins.PlayingNotEnough());
  EXPECT_EQ(coins.offset.x, 0);
  EXPECT_EQ(coins.number().color, gui::CurrentTheme().coin);
  EXPECT_EQ(UserData::Coin(), before) << "nothing is spent";

  Tap(ButtonOf(View().menu(), "play"));
  Frame(30);
  EXPECT_EQ(CoinCounter::NotEnough(), 0) << "no counter shows during a match";
}

TEST_F(MenuScreens, PopupsOverTheMenuLeaveItAndItsFightUnderTheirMask) {
  UserData::SetCurrentPlayingLevel(7);
  ToMenu();
  // The missions: their own state, the menu drawn beneath; Back closes them.
  Tap(ButtonOf(View().menu(), "missions"));
  Frame(30);
  EXPECT_EQ(State(), GameUIState::DailyMission);
  EXPECT_TRUE(View().missions().AcceptsInput());
  EXPECT_TRUE(View().menu().visible);
  EXPECT_TRUE(FightRuns());
  EXPECT_FALSE(MenuVisualEffectController::gInstance()->CanPlaySound()) << "quieter under a pop-up";
  Key(Key::Escape);
  Frame(30);
  EXPECT_EQ(State(), GameUIState::Menu);
  EXPECT_FALSE(View().missions().visible);

  // The online bonus pays level x 100 + 1000 and closes.
  const int64_t before = UserData::Coin();
  Tap(ButtonOf(View().menu(), "bonus"));
  Frame(30);
  EXPECT_EQ(View().bonus().FindAs<gui::Label>("amount")->text, "1700");
  Tap(ButtonOf(View().bonus(), "claim"));
  EXPECT_EQ(UserData::Coin(), before + 1700);
  EXPECT_FALSE(OnlineBonusPopup::gInstance()->IsShow);

  // A screen the build lacks leaves the player on the menu rather than on nothing.
  if (!UIController::gInstance()->shopUI) {
    Frame(10);
    Tap(ButtonOf(View().menu(), "shop"));
    EXPECT_EQ(State(), GameUIState::Menu);
  }
}

}  // namespace

TEST_F(MenuScreens, VersusOpensTheJoinScreenAndTheSettingsLeadToTheControlsPage) {
  ToMenu();
  // By the keys: VERSUS sits above Play, which has the focus. The Enter that opens the join
  // screen is also the right half's join key, and seats nobody.
  Key(Key::Down);  // after the tap on the gift, a first key only shows the focus
  Key(Key::Up);
  Key(Key::Enter);
  ASSERT_EQ(State(), GameUIState::Versus);
  VersusUI* versus = VersusUI::gInstance();
  EXPECT_TRUE(versus->IsShow);
  EXPECT_EQ(versus->phase, VersusUI::Phase::Join);
  Frame(30);
  EXPECT_EQ(versus->roster.SeatOf(versus::SeatKind::KeyboardRight), -1);
  Key(Key::Enter);
  EXPECT_NE(versus->roster.SeatOf(versus::SeatKind::KeyboardRight), -1) << "the next Enter joins";
  versus->ClickBack();
  EXPECT_EQ(State(), GameUIState::Menu);
  EXPECT_EQ(Match().mainPlayer(), nullptr) << "no match was started on the way";
  Frame(40);
  Tap(ButtonOf(View().menu(), "versus"));
  EXPECT_EQ(State(), GameUIState::Versus) << "and by a tap";
  versus->ClickBack();

  Frame(30);
  Tap(ButtonOf(View().menu(), "settings"));
  ASSERT_EQ(State(), GameUIState::Setting);
  Frame(30);
  gui::Popup& settings = world->FindObjectOfType<SettingsScreensView>()->settings();
  Tap(ButtonOf(settings, "controls"));
  ASSERT_TRUE(ControlsUI::gInstance()->IsShow);
  Frame(30);
  ControlsUI::gInstance()->ClickBack();
  EXPECT_EQ(State(), GameUIState::Setting) << "back from the controls page on the settings";
  EXPECT_TRUE(SettingsUI::gInstance()->IsShow);
}
