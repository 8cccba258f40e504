// The settings pop-up, the pause card and the house advertisements drawn in the real game
// scene on three screens (a 16:9 desktop, a 19.5:9 phone, a 4:3 tablet), saved for a person
// to look at (shell_screens/ in the working folder, or $RB_SHELL_SCREENS_DIR), and checked by
// rule: every widget inside the screen, no two neighbours on a card overlapping, every text
// whole. A window dragged down to a sliver still shows each screen whole and still works.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/runtime/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "match/MenuVisualEffectController.h"
#include "services/PromoCardAdapter.h"
#include "ui/ScreenSets.h"
#include "ui/ShellFixture.h"

namespace rb::shelltest {
namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {2340, 1080}, {1024, 768}};

std::string OutDir() {
  const char* env = std::getenv("RB_SHELL_SCREENS_DIR");
  std::string dir = env ? env : "shell_screens";
  std::filesystem::create_directories(dir);
  return dir;
}

bool Inside(const RectF& inner, const RectF& outer) {
  constexpr float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.Right() <= outer.Right() + e &&
         inner.Bottom() <= outer.Bottom() + e;
}

struct ShellPictures : Shell {
  std::unique_ptr<RenderDevice> device;
  SpriteLibrary sprites;

  void SetUp() override {
    Shell::SetUp();
    ASSERT_GT(sprites.LoadFolder(resources::ContentDir() + "/sprites"), 0);
    Services::Get().sprites = &sprites;
  }
  void TearDown() override {
    Shell::TearDown();
    Services::Get().render = nullptr;
    Services::Get().sprites = nullptr;
    device.reset();
  }
  void Screen(Size s) {
    if (!device) {
      RenderConfig cfg;
      cfg.headless = true;
      cfg.width = s.w;
      cfg.height = s.h;
      device = RenderDevice::Create(cfg);
      ASSERT_NE(device, nullptr);
      Services::Get().render = device.get();
    } else {
      device->OnResize(s.w, s.h);  // as a window dragged to that size
    }
    Draw();
  }
  void Draw() {
    Camera* cam = Camera::main();
    device->BeginFrame(cam ? cam->backgroundColor : Color::Black());
    RenderSystem::Get().DrawWorld(device->GetCanvas(), static_cast<float>(device->Width()),
                                  static_cast<float>(device->Height()), &sprites);
    device->EndFrame();
  }
  // Frames for the screen to settle, then its picture, then the rules.
  void Look(gui::Widget& screen, const std::string& name) {
    Frame(40);
    Draw();
    const std::string file = OutDir() + "/" + name + "-" + std::to_string(device->Width()) + "x" +
                             std::to_string(device->Height()) + ".png";
    EXPECT_TRUE(device->SavePng(file));
    Audit(screen, name);
  }
  void Audit(gui::Widget& screen, const std::string& what) {
    const RectF view{0, 0, static_cast<float>(device->Width()), static_cast<float>(device->Height())};
    std::vector<gui::Widget*> stack{&screen};
    while (!stack.empty()) {
      gui::Widget* w = stack.back();
      stack.pop_back();
      if (!w->visible) continue;
      EXPECT_TRUE(Inside(w->rect(), view)) << what << ": " << w->name << " leaves the screen";
      if (auto* l = dynamic_cast<gui::Label*>(w); l && !l->text.empty()) {
        EXPECT_EQ(l->shownText().find("\xE2\x80\xA6"), std::string::npos) << what << ": \"" << l->text << "\" was cut";
      }
      if (!dynamic_cast<gui::Button*>(w)) {
        const auto& kids = w->children();
        for (size_t i = 0; i < kids.size(); ++i) {
          for (size_t j = i + 1; j < kids.size(); ++j) {
            if (!kids[i]->visible || !kids[j]->visible || dynamic_cast<gui::Mask*>(kids[i].get())) continue;
            if (kids[i]->layout.anchorMin != kids[i]->layout.anchorMax) continue;  // a backdrop
            EXPECT_FALSE(kids[i]->rect().Overlaps(kids[j]->rect()))
                << what << ": " << kids[i]->name << " overlaps " << kids[j]->name;
          }
        }
      }
      for (auto& c : w->children()) stack.push_back(c.get());
    }
  }
};

TEST_F(ShellPictures, SettingsAndPauseOnThreeScreens) {
  Open();
  for (Size s : kSizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen(s);
    Machine().SwitchState(GameUIState::Menu);
    MenuVisualEffectController::gInstance()->CheckShowMenuVisual(true);  // the fight behind the menu
    ASSERT_TRUE(screens::OpenScreen("settings"));
    Look(View().settings(), "settings");
    Key(rb::Key::Escape);
    ASSERT_FALSE(Settings().IsShow);

    MenuVisualEffectController::gInstance()->HideMenuVisual();  // as the menu does when it goes
    ASSERT_TRUE(screens::OpenScreen("pause"));
    Frame(60);  // the arena settles under the card
    Look(View().pause(), "pause");
    Pause().ClickQuit();
    Frame(10);
  }
}

TEST_F(ShellPictures, HouseAdvertisementsOnThreeScreens) {
  Open();
  auto cards = std::make_shared<PromoCardAdapter>(PromoFill::Fill);
  PromoCardView& view = world->CreateObject("Promo View").AddComponent<PromoCardView>();
  view.adapter = cards;
  double now = 0;
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      now += 1.0 / 60;
      cards->Update(now);
      Frame();
    }
  };
  cards->Initialize({});
  run(0.6);
  cards->Prepare(false, false);
  Machine().SwitchState(GameUIState::Menu);
  MenuVisualEffectController::gInstance()->CheckShowMenuVisual(true);
  for (Size s : kSizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen(s);
    for (const char* kind : {"weapon", "talents", "outfit"}) {
      run(1.2);  // loaded
      cards->ShowInterstitial("close_popup", {}, {}, false);
      ASSERT_NE(cards->Current().card, nullptr);
      run(3.1);  // the close button shows
      Look(view.screen(), std::string("advert-") + kind);
      Key(rb::Key::Escape);
      ASSERT_EQ(cards->Current().kind, PromoCardAdapter::Kind::None) << kind;
    }
  }
}

TEST_F(ShellPictures, ASliverOfAWindowStillShowsEachScreenWholeAndItStillWorks) {
  Open();
  Screen({1280, 720});
  Machine().SwitchState(GameUIState::Menu);
  Screen({200, 100});
  ASSERT_TRUE(screens::OpenScreen("settings"));
  Look(View().settings(), "sliver-settings");
  Tap(Part(View().settings(), "done").rect().Center());
  EXPECT_FALSE(Settings().IsShow) << "DONE still takes a tap";
  ASSERT_TRUE(screens::OpenScreen("pause"));
  Look(View().pause(), "sliver-pause");
  Tap(Part(View().pause(), "resume").rect().Center());
  EXPECT_FALSE(Pause().IsShow);
}

}  // namespace
}  // namespace rb::shelltest
