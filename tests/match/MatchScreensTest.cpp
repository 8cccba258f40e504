// The screens around a match as a player meets them: drawn by the interface toolkit and
// answered by a tap, the keyboard or a gamepad, each press reaching the same operation the
// autopilot calls; and still whole when their layout file is damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/Log.h"
#include "core/Resources.h"
#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Counter.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "match/MatchSceneFixture.h"
#include "progression/UserData.h"
#include "ui/EndGamePopups.h"
#include "ui/InGameUI.h"
#include "ui/UIController.h"
#include "support/PlayerPresses.h"
#include "support/ScratchFiles.h"

using namespace rb;

namespace {

// Presses go in as a player makes them, by tap, key or pad, and the tests check that each one
// reaches the operation behind the button. The fixture's Input is handed to the engine through
// Services, and Frame starts a new input frame before each step of the world. Buttons are found by
// name in the overlay's pop-ups, while the results are read from the screen components, the match
// and the saved coins. A pop-up takes input only after its entrance, so the tests step about half
// a second before they press.
struct MatchScreens : matchtest::MatchScene, testinput::PlayerPresses<MatchScreens> {
  Input input;
  void SetUp() override {
    MatchScene::SetUp();
    Services::Get().input = &input;
  }
  void TearDown() override {
    // Services outlives the fixture and input is one of its members, so the pointer must not be
    // left behind.
    Services::Get().input = nullptr;
    MatchScene::TearDown();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The base class's Frames steps the world without this call, so tests that press things step
      // with Frame instead.
      input.BeginFrame();
      Frames(1);
    }
  }
  MatchScreensView& Overlay() { return *world->FindObjectOfType<MatchScreensView>(); }
  gui::Button& ButtonOf(gui::Popup& p, const char* name) {
    gui::Button* b = p.FindAs<gui::Button>(name);
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }
};

TEST_F(MatchScreens, TheWeaponChoiceFightsByATapEnterOrThePadsA) {
  Open(1);
  struct Way {
    const char* what;
    std::function<void()> press;
  };
  gui::Popup& pregame = Overlay().pregame();
  const Way ways[] = {{"a tap on FIGHT", [&] { Tap(ButtonOf(pregame, "fight").rect().Center()); }},
                      {"Enter", [&] { Key(Key::Enter); }},
                      {"the pad's A", [&] { Pad(PadButton::A); }}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    Match().Play();
    Frame();
    ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance();
    ASSERT_TRUE(pre->IsShow);
    // Only one frame has passed since Play, so the card is still on its way in and the tap must be
    // ignored.
    Tap(ButtonOf(pregame, "fight").rect().Center());
    EXPECT_TRUE(pre->IsShow) << "a tap while the card comes in does not count";
    Frame(30);
    ASSERT_TRUE(pregame.AcceptsInput());
    // Enter and the pad's A press whatever has the focus, so FIGHT must hold it for those two ways
    // to work.
    EXPECT_EQ(Overlay().host()->root().focused(), &ButtonOf(pregame, "fight"));
    w.press();
    EXPECT_FALSE(pre->IsShow);
    Frame(30);
    EXPECT_FALSE(pregame.visible) << "gone once its exit has played";
    // The match just started is removed, so the next way begins from a fresh Play in the same
    // world.
    Match().DestroyGame();
    Frame();
  }
}

TEST_F(MatchScreens, EscapeDeclinesTheRevivalAndTheEndScreenCountsUpAndTakesTheVideoOnce) {
  // Level 10 leaves talent points to spend, which brings up the reminder over the lost match
  // further down.
  UserData::SetPlayerLevel(10);
  Open(5);
  AddGateway();
  Match().AllowComputer = false;
  StartMatch();
  Match().StopSpawner();
  Match().ClearGame();
  Kill(Enemy(1), Me());
  Kill(Me(), Enemy(2));
  RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance();
  ASSERT_TRUE(rev->IsShow);
  Frame(30);
  gui::Popup& revival = Overlay().revival();
  ASSERT_TRUE(revival.AcceptsInput());
  EXPECT_EQ(Overlay().host()->root().focused(), &ButtonOf(revival, "watch")) << "the video is the main action";
  // Seconds are rounded up: after the 30 frames about 4.5 of the five are left and the label reads
  // 5, so it does not show 0 while time remains.
  EXPECT_EQ(revival.FindAs<gui::Label>("count")->text, std::to_string(static_cast<int>(std::ceil(rev->TimeLeft()))));
  EXPECT_LT(revival.FindAs<gui::ProgressBar>("timer")->value(), 1.0f) << "the bar runs down with the seconds";
  Key(Key::Escape);
  EXPECT_FALSE(rev->IsShow);
  EXPECT_EQ(Match().lastResult, 2) << "Back is No thanks";

  // Three seconds for the end screen to come up and half a second more for its entrance.
  Frame(60 * 3 + 30);
  EndGameUI* end = EndGameUI::gInstance();
  ASSERT_TRUE(end->IsShow);
  gui::Popup& screen = Overlay().endgame();
  EXPECT_TRUE(screen.visible);
  EXPECT_EQ(screen.FindAs<gui::Label>("title")->text, "DEFEATED");
  // The talent reminder comes up over a lost match while points wait; Later (Escape) puts it away.
  UITalentRemind* remind = UITalentRemind::gInstance();
  ASSERT_TRUE(remind->IsShow);
  Frame(30);
  // The reminder lies on top and takes the Escape; the end screen beneath stays open for the
  // checks that follow.
  Key(Key::Escape);
  EXPECT_FALSE(remind->IsShow);
  auto* coins = screen.FindAs<gui::Counter>("coins");
  ASSERT_NE(coins, nullptr);
  Frame(60);
  EXPECT_EQ(coins->shownValue(), end->totalCoin) << "counted up to what was credited";

  gui::Button& video = ButtonOf(screen, "video");
  EXPECT_EQ(video.text(), "+" + std::to_string(end->coinEarnByWatchVideo())) << "the offer is the bonus it pays";
  const int64_t before = UserData::Coin();
  Tap(video.rect().Center());
  EXPECT_FALSE(video.enabled) << "held while the video plays";
  FinishVideo(true);
  ASSERT_TRUE(end->videoTaken);
  const int64_t after = UserData::Coin();
  EXPECT_EQ(after, before + end->coinEarnByWatchVideo());
  Frame(60);
  EXPECT_EQ(video.text(), "TAKEN");
  EXPECT_FALSE(video.enabled);
  // The video's bonus is five times the match's pay, and the label shows both together: 40 for the
  // match and 200 for the video read 240, six times 40.
  EXPECT_EQ(coins->shownValue(), 6 * end->totalCoin) << "the label counts on to the credited total";
  Tap(video.rect().Center());
  EXPECT_FALSE(ads->showing()) << "a taken video is not offered again";

  // The keyboard reaches Continue along the bottom row (past Home).
  for (int i = 0; i < 4 && Overlay().host()->root().focused() != &ButtonOf(screen, "continue"); ++i) Key(Key::Right);
  EXPECT_EQ(Overlay().host()->root().focused(), &ButtonOf(screen, "continue"));
  Key(Key::Enter);
  EXPECT_FALSE(end->IsShow);
  EXPECT_TRUE(ChooseWeaponPregameUI::gInstance()->IsShow) << "Continue plays the next match";
  EXPECT_EQ(UIController::gInstance()->GetCurrentState(), GameUIState::PreGame);
}

TEST_F(MatchScreens, TheHudsSettingsButtonTakesATapButNeverTheKeysThatSteerTheFighter) {
  Open(1);
  StartMatch();
  InGameView& hud = *world->FindObjectOfType<InGameView>();
  ASSERT_TRUE(hud.screen()->IsShown());
  int settings = 0;
  // The button's callback is replaced by a counter, so what is tested is whether the press
  // arrives, not what the settings screen does.
  UIController::gInstance()->inGameUI->onSetting = [&settings] { ++settings; };
  Key(Key::Enter);
  Pad(PadButton::A);  // the pad's jump
  // Right could move the focus onto the button, so Enter is tried once more after it.
  Key(Key::Right);
  Key(Key::Enter);
  EXPECT_EQ(settings, 0);
  Tap(hud.settings()->rect().Center());
  EXPECT_EQ(settings, 1);
}

TEST_F(MatchScreens, ADamagedLayoutFileStillGivesEveryScreenItsButtons) {
  testfiles::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "ui");
  // Each screen is damaged in its own way: the weapon choice has the wrong type, the revival lacks
  // "nothanks" and holds an unknown widget, and the end screen is a number where an object
  // belongs.
  std::ofstream(dir.Path() / "ui" / "match_screens.json")
      << R"({"pregame": {"type": "panel"}, "revival": {"type": "popup", "children": [
            {"type": "button", "name": "watch", "text": "SEE"}, {"type": "rocket"}]}, "endgame": 7})";
  // The content folder is a setting for the whole process, so the old path is kept and put back
  // once the layout has been read.
  const std::string content = resources::ContentDir();
  resources::SetContentDir(dir.Path().string());
  // Capturing starts before the views exist, because the messages come while they are being built.
  log::Capture capture;
  // A bare world with only the screens and their views; no match is needed to test the layout.
  world = std::make_unique<World>();
  GameObject& ui = world->CreateObject("UI");
  auto& pre = ui.AddComponent<ChooseWeaponPregameUI>();
  auto& rev = ui.AddComponent<RevivalUI_Rewarded>();
  ui.AddComponent<EndGameUI>();
  auto& host = ui.AddComponent<ScreenHost>();
  auto& overlay = ui.AddComponent<MatchScreensView>();
  host.Add(overlay);
  // The layout has to be read within this frame, as the next line already points back to the real
  // content.
  Frame();
  resources::SetContentDir(content);

  int fights = 0;
  pre.SShow([&] { ++fights; });
  Frame(30);
  Tap(ButtonOf(overlay.pregame(), "fight").rect().Center());
  EXPECT_EQ(fights, 1) << "a plain FIGHT stands in for the missing one";
  bool revived = false, closed = false;
  // Two flags, because revived is false from the start: closed is what proves that the offer was
  // answered and not merely left open.
  rev.SShow([&](bool b) {
    revived = b;
    closed = true;
  });
  Frame(30);
  EXPECT_EQ(ButtonOf(overlay.revival(), "watch").text(), "SEE") << "what the file has is kept";
  Tap(ButtonOf(overlay.revival(), "nothanks").rect().Center());
  EXPECT_TRUE(closed);
  EXPECT_FALSE(revived);
  // Even the screen whose entry was the number 7 has its main button.
  EXPECT_NE(overlay.endgame().FindAs<gui::Button>("continue"), nullptr);
  EXPECT_TRUE(capture.Contains("\"pregame\" is not a popup")) << capture.Text();
  EXPECT_TRUE(capture.Contains("unknown widget type \"rocket\"")) << capture.Text();
  EXPECT_TRUE(capture.Contains("revival has no button \"nothanks\"")) << capture.Text();
}

TEST_F(MatchScreens, TheShippedLayoutGivesEveryScreenItsOwnButtonsAndNoStandIns) {
  log::Capture capture;
  world = std::make_unique<World>();
  GameObject& ui = world->CreateObject("UI");
  ui.AddComponent<ChooseWeaponPregameUI>();
  ui.AddComponent<RevivalUI_Rewarded>();
  ui.AddComponent<EndGameUI>();
  ui.AddComponent<UIRateGame>();
  ui.AddComponent<UITalentRemind>();
  auto& host = ui.AddComponent<ScreenHost>();
  host.Add(ui.AddComponent<MatchScreensView>());
  // This second view brings in the rating prompt and the talent reminder, so their layouts are
  // checked along with the match screens.
  host.Add(ui.AddComponent<EndGamePopupsView>());
  Frame();
  // A pop-up named as its own main button (the rating prompt's "rate") once hid the file's
  // button from the search, and a second one was drawn over it.
  EXPECT_FALSE(capture.Contains("a plain one is used")) << capture.Text();
}

}  // namespace
