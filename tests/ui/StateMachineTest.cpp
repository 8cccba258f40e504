// The screen state machine as a player meets it: one full screen at a time, pop-ups that
// take their state and give the last one back, the banner and the native panel by state,
// and the click guard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "services/BridgeController.h"
#include "ui/App.h"
#include "ui/GameUI.h"
#include "ui/InGameUI.h"
#include "ui/UIController.h"

using namespace rb;

namespace {

// The smallest pop-up that can be shown: showing, hiding and the tap on the mask come from
// PopupUI, and this class adds only the state to switch to. The constructor sets it so that it is
// in place before the first SShow().
class TestPopup : public PopupUI<TestPopup> {
 public:
  TestPopup() { popupState = GameUIState::DailyMission; }
};

// A world with the controller, two plain screens, the in-game screen and one pop-up, wired by
// hand. The world owns all the components; the pointers are valid until TearDown resets it.
struct StateMachine : ::testing::Test {
  std::unique_ptr<World> world;
  UIController* ui = nullptr;
  GameUI* menu = nullptr;
  GameUI* shop = nullptr;
  TestPopup* missions = nullptr;
  BridgeController* gateway = nullptr;
  Camera* camera = nullptr;

  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    // App is used through static functions, so what it remembers from an earlier test is cleared
    // before the new world is built.
    App::Reset();
    world = std::make_unique<World>();
    camera = &world->CreateObject("Camera").AddComponent<Camera>();
    camera->SetScreenSize(1280, 720);
    gateway = &world->CreateObject("Gateway").AddComponent<BridgeController>();
    // Answers true to whatever key is asked, so that whether a banner shows depends on the
    // screen's shape and not on the configuration.
    gateway->config.source = [](const char*) { return ConfigValue{"true"}; };  // banners allowed
    GameObject& screens = world->CreateObject("UI");
    ui = &screens.AddComponent<UIController>();
    menu = &world->CreateObject("Menu").AddComponent<GameUI>();
    shop = &world->CreateObject("Shop").AddComponent<GameUI>();
    ui->menuUI = menu;
    ui->shopUI = shop;
    ui->inGameUI = &world->CreateObject("InGame").AddComponent<InGameUI>();
    missions = &world->CreateObject("Missions").AddComponent<TestPopup>();
  }
  void TearDown() override { world.reset(); }
  // Advances the world's clock without sleeping. The time is rounded up to whole frames: 0.12 s
  // takes 8 steps, about 0.133 s.
  void RealSeconds(float s) {
    for (float t = 0; t < s; t += 1.0f / 60) {
      world->Step(1.0f / 60);
      world->RunEndOfFrame();
    }
  }
};

TEST_F(StateMachine, OneFullScreenAtATimeAndTheSameStateTwiceDoesNothing) {
  ui->SwitchState(GameUIState::Menu);
  EXPECT_TRUE(menu->IsShow);
  EXPECT_FALSE(shop->IsShow);
  EXPECT_EQ(gateway->native.shown(), NativeAdPanel::Shown::Large);

  ui->SwitchState(GameUIState::Shop);
  EXPECT_FALSE(menu->IsShow);
  EXPECT_TRUE(shop->IsShow);
  EXPECT_EQ(ui->lastState, GameUIState::Menu);

  // Again: no log line, no change to the adverts, the last state kept.
  gateway->native.ShowSmall();
  log::Capture cap;
  ui->SwitchState(GameUIState::Shop);
  EXPECT_FALSE(cap.Contains("Switch State"));
  // The small panel was set by hand as a marker: a repeated switch that touched the adverts would
  // have replaced it.
  EXPECT_EQ(gateway->native.shown(), NativeAdPanel::Shown::Small);
  EXPECT_EQ(ui->lastState, GameUIState::Menu);

  ui->BackToLastState();
  EXPECT_TRUE(menu->IsShow);
  EXPECT_TRUE(cap.Contains("[QX] Finish Switch State | currentState: Menu"));
}

TEST_F(StateMachine, APopUpTakesItsStateAndGivesTheMenuBack) {
  ui->SwitchState(GameUIState::Menu);
  missions->SShow();
  EXPECT_EQ(ui->GetCurrentState(), GameUIState::DailyMission);
  EXPECT_FALSE(menu->IsShow) << "the pop-up is no listed screen: every full screen hides";
  missions->HHide();
  EXPECT_EQ(ui->GetCurrentState(), GameUIState::Menu);
  EXPECT_TRUE(menu->IsShow);

  // A tap on the mask: an interstitial (none here: it closes at once), then the pop-up hides.
  missions->SShow();
  missions->ClickMask();
  EXPECT_FALSE(missions->IsShow);
  EXPECT_EQ(ui->GetCurrentState(), GameUIState::Menu);
}

TEST_F(StateMachine, TheShopShowsTheBannerOnlyOnANarrowScreen) {
  struct Case {
    float w, h;
    bool banner;
  };
  // Width over height is 0.56 and 1.33 for the sizes with a banner, 2 and 1.78 for those without,
  // so the limit lies somewhere between 1.33 and 1.78.
  for (Case c : {Case{1080, 1920, true}, Case{1440, 1080, true}, Case{2160, 1080, false}, Case{1280, 720, false}}) {
    // Goes by way of the menu because a switch to the state already shown does nothing, and the
    // new screen size would not be looked at.
    ui->SwitchState(GameUIState::Menu);
    camera->SetScreenSize(c.w, c.h);
    ui->SwitchState(GameUIState::Shop);
    EXPECT_EQ(gateway->banner.CanShowBannerLoaded, c.banner) << c.w << "x" << c.h << " asks for a banner";
    // Takes the request back before the next size is tried.
    gateway->banner.HideBanner();
  }
}

TEST_F(StateMachine, AButtonPassesOnceWithinItsDelay) {
  // Only the addresses matter: they tell the guard which button was tapped. The values are not
  // used.
  int button = 0, other = 0;
  EXPECT_TRUE(App::CanClick(&button, 0.1f));
  EXPECT_FALSE(App::CanClick(&button, 0.1f)) << "a double tap acts once";
  EXPECT_TRUE(App::CanClick(&other, 0.5f)) << "another button is its own";
  RealSeconds(0.12f);
  EXPECT_TRUE(App::CanClick(&button, 0.1f));
  // About 0.13 s of its half second has passed. The next wait brings that to roughly 0.58 s, and
  // the tap goes through.
  EXPECT_FALSE(App::CanClick(&other, 0.5f)) << "Play and Fight wait half a second";
  RealSeconds(0.45f);
  EXPECT_TRUE(App::CanClick(&other, 0.5f));

  bool ran = false;
  // Checked on both sides of the delay: not yet run after about 0.2 s, run after about 0.3 s.
  App::DelayCallBack([&] { ran = true; }, 0.25f);
  RealSeconds(0.2f);
  EXPECT_FALSE(ran);
  RealSeconds(0.1f);
  EXPECT_TRUE(ran);
}

}  // namespace
