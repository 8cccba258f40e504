// The controls page as a player uses it: Enter on an action waits for the new key, a key
// in use swaps, Escape keeps the old one, the keys the game keeps are refused, a pad page
// takes pad buttons, Reset puts the page back; the single player's controls follow at
// once. And the page drawn at the three screen shapes with nothing cut or off screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Random.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Services.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popup.h"
#include "match/MatchSceneFixture.h"
#include "stickman/InputController.h"
#include "ui/ControlsScreen.h"
#include "ui/ScreenSets.h"
#include "support/PlayerPresses.h"

namespace rb {
namespace {

using bindings::Action;
using bindings::Device;
using bindings::InputCode;

struct ControlsPage : matchtest::MatchScene, testinput::PlayerPresses<ControlsPage> {
  Input input;
  void SetUp() override {
    MatchScene::SetUp();
    Services::Get().input = &input;
    controls::DefineDefaultBindings();
    Open(1);
    screens::OpenControlsScreen();
    Frame(30);  // in, and taking presses
  }
  void TearDown() override {
    MatchScene::TearDown();
    Services::Get().input = nullptr;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      input.BeginFrame();
      Frames(1);
    }
  }
  ControlsUI& Page() { return *ControlsUI::gInstance(); }
  gui::Popup& Popup() { return world->FindObjectOfType<ControlsScreenView>()->popup(); }
  rb::Key Solo(Action a) {
    return static_cast<rb::Key>(Page().profile().Of(1, Device::Keyboard).Of(a).front().code);
  }
  bool Held(const char* control, rb::Key k) {
    input.InjectKey(k, true);
    input.BeginFrame();
    const bool held = input.Held(input.Find(control));
    input.InjectKey(k, false);
    input.BeginFrame();
    return held;
  }
};

TEST_F(ControlsPage, EnterWaitsForTheNewKeyAndAKeyInUseSwaps) {
  ASSERT_TRUE(Popup().AcceptsInput());
  Key(Key::Enter);  // the focus starts on the first action, "Run left"
  ASSERT_EQ(Page().listening, 0);
  EXPECT_EQ(Popup().FindAs<gui::Button>("key0")->text(), "Press a key");
  Key(Key::J);
  EXPECT_EQ(Page().listening, -1);
  EXPECT_EQ(Solo(Action::MoveLeft), Key::J);
  EXPECT_TRUE(Held(controls::kLeft, Key::J)) << "the single player runs left with J at once";
  EXPECT_FALSE(Held(controls::kLeft, Key::A));
  EXPECT_TRUE(PersistentStore::Current().HasKey("ControlsKeyboard1"));

  Key(Key::Enter);
  Key(Key::D);  // run right's key
  EXPECT_EQ(Solo(Action::MoveLeft), Key::D);
  EXPECT_EQ(Solo(Action::MoveRight), Key::J) << "swapped";

  Key(Key::Enter);
  Key(Key::Backspace);
  EXPECT_TRUE(Page().refused) << "kept for going back";
  EXPECT_EQ(Page().listening, 0) << "still waiting";
  Key(Key::Escape);
  EXPECT_EQ(Page().listening, -1);
  EXPECT_EQ(Solo(Action::MoveLeft), Key::D) << "Escape keeps the old key";
  EXPECT_TRUE(Page().IsShow) << "and leaves the page open";

  Page().ClickReset();
  EXPECT_EQ(Solo(Action::MoveLeft), Key::A);
  EXPECT_TRUE(Held(controls::kLeft, Key::A));
  Key(Key::Escape);
  EXPECT_FALSE(Page().IsShow) << "Escape while nothing waits closes the page";
}

TEST_F(ControlsPage, APadPageTakesPadButtonsAndSwapsWithinThatPlayersPad) {
  Popup().FindAs<gui::Button>("next")->Click();
  ASSERT_EQ(Page().CurrentPage().device, Device::Gamepad);
  Page().ClickAction(static_cast<int>(Action::Jump));
  Frame();
  Key(Key::K);  // a key on a pad page: it keeps waiting
  EXPECT_EQ(Page().listening, static_cast<int>(Action::Jump));
  input.InjectPadButton(PadButton::Y, true, 3);
  Frame();
  input.InjectPadButton(PadButton::Y, false, 3);
  Frame();
  const bindings::BindingSet& pad = Page().profile().Of(1, Device::Gamepad);
  EXPECT_EQ(pad.Of(Action::Jump).front(), InputCode::OfButton(PadButton::Y));
  EXPECT_EQ(pad.Of(Action::PowerUp3).front(), InputCode::OfButton(PadButton::A)) << "Y's power-up takes A";
  EXPECT_EQ(Page().profile().Of(2, Device::Gamepad).Of(Action::Jump).front(), InputCode::OfButton(PadButton::A));
}

// The page at a phone's, a laptop's and a tablet's shape, kept as pictures in the test's
// output folder: every row's texts whole and every button on the screen.
TEST(ControlsPageDrawn, AtEveryScreenShapeNothingIsCutOrOffTheScreen) {
  const std::filesystem::path out = std::filesystem::path(RB_TEST_OUTPUT_DIR) / "ControlsPage";
  std::filesystem::create_directories(out);
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1280, 720}, Size{2340, 1080}, Size{1024, 768}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    AppConfig cfg;
    cfg.headless = true;
    cfg.silent = true;
    cfg.width = size.w;
    cfg.height = size.h;
    Application app(cfg);
    ASSERT_TRUE(app.Init());
    controls::DefineDefaultBindings();
    app.world().scenes().Register("Game", [](World& w) { matchscene::Build(w); });
    app.world().scenes().LoadScene("Game");
    app.StepFrame(1.0f / 60.0f, false);
    screens::OpenControlsScreen();
    ControlsUI::gInstance()->ClickAction(2);  // one row waiting, for the picture
    for (int i = 0; i < 30; ++i) app.StepFrame(1.0f / 60.0f, i == 29);
    ASSERT_TRUE(app.SaveScreenshot((out / (std::to_string(size.w) + "x" + std::to_string(size.h) + ".png")).string()));
    gui::Popup& page = app.world().FindObjectOfType<ControlsScreenView>()->popup();
    const RectF screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
    for (const auto& child : page.card().children()) {
      const gui::Widget& w = *child;
      if (!w.visible) continue;
      EXPECT_TRUE(screen.Contains(w.rect().Center()) && w.rect().x >= 0 && w.rect().Right() <= screen.w) << w.name;
      if (const auto* l = dynamic_cast<const gui::Label*>(&w)) {
        EXPECT_EQ(l->shownText(), l->text) << w.name;
      }
      if (auto* b = dynamic_cast<gui::Button*>(child.get())) {
        EXPECT_EQ(b->label().shownText(), b->text()) << w.name;
      }
    }
  }
}

}  // namespace
}  // namespace rb
