// The tutorial's panels as a player sees them: drawn in the real scene on a 16:9 desktop
// screen, a 19.5:9 phone and a 4:3 tablet, for the keyboard, a gamepad and a touch screen.
// Each card stays in the safe area, clear of every on-screen button, with its text whole;
// it names the keys or pad buttons to press, or (on a touch screen) the arrow points at the
// button itself; the pictures are saved (ui_gallery/ in the working folder, or
// $RB_GALLERY_DIR) for a person to look at. And the device in use follows the last press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Root.h"
#include "engine/ui/Screen.h"
#include "match/TutorialController.h"
#include "match/TutorialScene.h"
#include "meta/missions/MissionManager.h"
#include "stickman/Bindings.h"
#include "stickman/InputController.h"
#include "ui/DeviceInUse.h"
#include "ui/GameControls.h"
#include "ui/TutorialPanels.h"
#include "ui/TutorialScreens.h"

using namespace rb;

namespace {

// Returns the folder for the pictures, creating it and any missing parents. A folder that already
// exists is fine; one that cannot be created throws and fails the test.
std::string OutDir() {
  const char* env = std::getenv("RB_GALLERY_DIR");
  std::string dir = env ? env : "ui_gallery";
  std::filesystem::create_directories(dir);
  return dir;
}

// Allows half a unit of overhang on each side, so that rounding in the layout does not count as
// leaving the border.
bool Inside(const RectF& in, const RectF& out) {
  constexpr float e = 0.5f;
  return in.x >= out.x - e && in.y >= out.y - e && in.Right() <= out.Right() + e && in.Bottom() <= out.Bottom() + e;
}

// Clamping the centre to the rectangle gives the rectangle's nearest point, and the circle meets
// it if that point is closer than r. A centre inside is its own nearest point, at distance 0.
// Merely touching does not count: a circle at (0,0) with r 5 and a rectangle whose nearest corner
// is (3,4) are exactly 5 apart and do not meet.
bool CircleMeetsRect(Vec2 c, float r, const RectF& rect) {
  const float nx = std::clamp(c.x, rect.x, rect.Right()), ny = std::clamp(c.y, rect.y, rect.Bottom());
  return (Vec2{nx, ny} - c).Length() < r;
}

// The steps as the controller shows them, one after another: how to bring each panel up.
struct Step {
  TutorialPanel panel;
  std::function<void(TutorialController&)> show;
  std::function<void(TutorialController&)> hide;
};

// Welcome has nothing to call, because the scene opens with that panel up. It therefore has to
// stay first; the others are shown and hidden in turn on the same controller.
const Step kSteps[] = {
    {TutorialPanel::Welcome, [](TutorialController&) {}, [](TutorialController& t) { t.HideTutWelcome(); }},
    {TutorialPanel::Move, [](TutorialController& t) { t.ShowTutMove(); }, [](TutorialController& t) { t.HideTutMove(); }},
    {TutorialPanel::Jump, [](TutorialController& t) { t.ShowTutJump(); }, [](TutorialController& t) { t.HideTutJump(); }},
    {TutorialPanel::PickUp, [](TutorialController& t) { t.ShowTutPickUp(); },
     [](TutorialController& t) { t.HideTutPickUp(); }},
    {TutorialPanel::Attack, [](TutorialController& t) { t.ShowTutAttack(); },
     [](TutorialController& t) { t.HideTutAttack(); }},
    {TutorialPanel::Kill, [](TutorialController& t) { t.ShowTutKillFirst(); },
     [](TutorialController& t) { t.HideTutKill(); }},
    {TutorialPanel::Throw, [](TutorialController& t) { t.ShowTutThrow(); },
     [](TutorialController& t) { t.HideTutThrow(); }},
    {TutorialPanel::Kill3Enemy, [](TutorialController& t) { t.ShowTut3Enemy(); },
     [](TutorialController& t) { t.HideTut3Enemy(); }},
    {TutorialPanel::PowerUp, [](TutorialController& t) { t.ShowTutPowerUp(); },
     [](TutorialController& t) { t.HideTutPowerUp(); }},
};

struct Size {
  int w, h;
};

TEST(TutorialScreens, EveryPanelSaysWhatToPressAndHidesNothingThatMatters) {
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  const std::string dir = OutDir();
  for (Size size : {Size{1280, 720}, Size{2340, 1080}, Size{1024, 768}}) {
    AppConfig cfg;
    cfg.headless = true;
    cfg.width = size.w;
    cfg.height = size.h;
    // A new application for each size, so that the interface is laid out for that screen from the
    // start.
    Application app(cfg);
    ASSERT_TRUE(app.Init());
    // The bindings and the scene are registered before the first LoadScene(), which finds the
    // scene by its name.
    controls::DefineDefaultBindings();
    tutorialscene::RegisterScenes(app.world().scenes());
    for (PromptDevice device : {PromptDevice::Keyboard, PromptDevice::Gamepad, PromptDevice::Touch}) {
      // Overrides the device that presses would choose. It is static, so it holds across scene
      // loads and has to be reset at the end.
      DeviceInUse::forced = device;
      // Loaded again for each device, which gives a fresh controller with the welcome panel up, as
      // the first step expects.
      app.world().scenes().LoadScene(tutorialscene::kSceneName);
      // One frame lets the scene come up before its objects are looked for.
      app.StepFrame(1.0f / 60.0f, false);
      TutorialController* t = TutorialController::gInstance();
      auto* view = app.world().FindObjectOfType<TutorialScreensView>();
      auto* pad = app.world().FindObjectOfType<GameControls>();
      ASSERT_TRUE(t && view && pad);
      gui::Root& root = view->host()->root();
      for (const Step& step : kSteps) {
        const std::string what = std::string(TutorialPanelKey(step.panel)) + "_" +
                                 std::string(PromptDeviceName(device)) + "_" + std::to_string(size.w) + "x" +
                                 std::to_string(size.h);
        SCOPED_TRACE(what);
        step.show(*t);
        // 24 frames are 0.4 s. The flag is raised only for the last one, the frame the screenshot
        // is taken from.
        for (int f = 0; f < 24; ++f) app.StepFrame(1.0f / 60.0f, f == 23);  // past the card's entrance
        app.SaveScreenshot(dir + "/tutorial_" + what + ".png");

        std::vector<TutorialPanel> shown{step.panel};
        // The throw step brings up a second card, which has to pass the same checks.
        if (step.panel == TutorialPanel::Throw) shown.push_back(TutorialPanel::TrySomethingNew);
        for (TutorialPanel p : shown) {
          gui::Widget* card = view->panel(p).Find("card");
          ASSERT_TRUE(card && card->ShownInTree()) << TutorialPanelKey(p);
          EXPECT_TRUE(Inside(card->rect(), root.safeRect())) << TutorialPanelKey(p) << " is in the border";
          for (const char* c : {controls::kLeft, controls::kRight, controls::kJump, controls::kAttack, controls::kThrow,
                                controls::kPowerUp[0], controls::kPowerUp[1], controls::kPowerUp[2]}) {
            // A control without a spot on this screen is skipped. Where there is one, the card
            // must stay clear of it whichever device is being tested.
            if (auto spot = pad->SpotOf(c, static_cast<float>(size.w), static_cast<float>(size.h))) {
              EXPECT_FALSE(CircleMeetsRect(spot->center, spot->radius, card->rect())) << TutorialPanelKey(p) << " covers " << c;
            }
          }
          for (const char* name : {"title", "text"}) {
            if (auto* l = card->FindAs<gui::Label>(name); l && !l->text.empty()) {
              // These three bytes are the ellipsis character in UTF-8, which marks a label whose
              // text did not fit.
              EXPECT_EQ(l->shownText().find("\xE2\x80\xA6"), std::string::npos) << l->text << " was cut";
              // The smallest size allowed is 24 layout units times the screen's scale, less one
              // percent and half a unit for rounding: at scale 1 a label passes from 23.26 up.
              EXPECT_GE(l->shownSize() + 0.5f, 24 * root.scale() * 0.99f) << l->text << " is too small";
            }
          }
        }
        // What to press: keycaps or pad buttons on the card, or on a touch screen the arrow
        // at the button; what to go for in the arena, an arrow onto it on every device.
        const TutorialText& text = view->text(step.panel);
        // These two panels point at something in the arena instead of a control, so they are
        // checked the same way for all three devices.
        const bool inArena = step.panel == TutorialPanel::PickUp || step.panel == TutorialPanel::Kill;
        if (inArena) {
          // An assertion and not an expectation, because the next line reads the first element.
          ASSERT_EQ(view->targets().size(), 1u);
          EXPECT_TRUE(root.screenRect().Contains(view->targets()[0].center));
        } else if (!text.point.empty() && device == PromptDevice::Touch) {
          ASSERT_FALSE(view->targets().empty()) << "no arrow at the button";
          auto spot = pad->SpotOf(text.point[0], static_cast<float>(size.w), static_cast<float>(size.h));
          ASSERT_TRUE(spot);
          // Compared exactly: the arrow must use the very centre the controls report, with no
          // layout of its own. Only the first control in the list is checked.
          EXPECT_EQ(view->targets()[0].center, spot->center);
        } else if (!text.point.empty()) {
          EXPECT_TRUE(view->targets().empty()) << "the keys say it; no arrow over the game";
          const TutorialText::Line line = text.For(device, false);
          EXPECT_FALSE(line.keys.empty()) << "no keys to press";
          // The line must also say which kind of picture to draw: pad buttons for a gamepad,
          // keycaps for the keyboard.
          EXPECT_EQ(line.pad, device == PromptDevice::Gamepad);
        }
        // Puts this card and its arrows away before the next step is shown.
        step.hide(*t);
      }
    }
  }
  // The forced device and the mission manager's state are static and outlive the applications
  // above, so both are cleared for the tests that follow.
  DeviceInUse::forced.reset();
  MissionManager::Reset();
}

TEST(TutorialScreens, TheDeviceInUseIsTheOneLastPressed) {
  Input in;
  DeviceInUse device;
  // Updated before any input has arrived, to see the starting choice.
  device.Update(in);
  EXPECT_EQ(device.current(), PromptDevice::Keyboard) << "no touch screen, no pad: the keyboard";
  struct Press {
    const char* what;
    std::function<void()> press;
    PromptDevice then;
  };
  // The order matters, because each row starts from the device the row before left in use. The
  // mouse comes after the finger and is expected to leave Touch in place. The key then changes it
  // to Keyboard, so the stick in the last row has something to change.
  const Press presses[] = {
      {"a pad button", [&] { in.InjectPadButton(PadButton::X, true); }, PromptDevice::Gamepad},
      {"a finger", [&] { in.InjectPointer(3, {100, 100}, true); }, PromptDevice::Touch},
      {"the mouse", [&] { in.InjectPointer(Input::kMouseId, {100, 100}, true); }, PromptDevice::Touch},
      {"a key", [&] { in.InjectKey(Key::D, true); }, PromptDevice::Keyboard},
      {"the stick pushed", [&] { in.InjectPadAxis(PadAxis::LeftX, -0.9f); }, PromptDevice::Gamepad},
  };
  for (const Press& p : presses) {
    p.press();
    // Begins a frame so that the injected press is part of the input Update() looks at.
    in.BeginFrame();
    device.Update(in);
    EXPECT_EQ(device.current(), p.then) << p.what;
    // Letting go is input too, but it must not change the choice: the device stays the one last
    // pressed.
    in.ReleaseDevices();
    in.BeginFrame();
    device.Update(in);
    EXPECT_EQ(device.current(), p.then) << p.what << ", let go";
  }
}

TEST(TutorialScreens, TheKeycapsFollowPlayerOnesKeysOnTheControlsPage) {
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  using V = std::vector<std::string>;
  // A name in braces stands for an action and is replaced by all the keys bound to it, so one
  // entry can become several caps. The second argument chooses the pad's buttons instead of the
  // keys.
  EXPECT_EQ(BoundKeycaps({"{Attack}"}, false), (V{"F", "J"}));
  EXPECT_EQ(BoundKeycaps({"{Attack}"}, true), (V{"X", "RT+"}));
  EXPECT_EQ(BoundKeycaps({"{Jump}", "\u2191"}, false), (V{"W", "Space", "\u2191"})) << "written keys stay";
  EXPECT_EQ(BoundKeycaps({"{Fly}", "{}"}, false), (V{"{Fly}", "{}"})) << "no such action: drawn as written";

  bindings::BindingProfile profile = bindings::BindingProfile::Load();
  // Nothing is saved explicitly here: the remap alone has to be enough for BoundKeycaps() to see
  // the new key.
  ASSERT_TRUE(profile.Remap(1, bindings::Device::Keyboard, bindings::Action::Attack,
                            bindings::InputCode::OfKey(KeyFromName("L"))));
  // Only the first cap is checked, as that is where the remapped key belongs.
  EXPECT_EQ(BoundKeycaps({"{Attack}"}, false).front(), "L") << "the card shows the remapped key";
}

}  // namespace
