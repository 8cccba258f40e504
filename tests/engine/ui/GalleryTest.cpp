// Draws every widget of the toolkit offscreen on three screens at a 16:9 desktop size, a
// 19.5:9 phone and a 4:3 tablet, saves the pictures (ui_gallery/ in the working folder, or
// $RB_GALLERY_DIR) for a person to look at, and checks what can be checked by rule: every
// widget inside the screen, the edge-anchored ones clear of the safe border, no two
// neighbours overlapping, every text whole (not shrunk below the minimum nor cut) and at
// least 24 px at 720p.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "Gallery.h"
#include "core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteLibrary.h"

namespace rb::gui {
namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {2340, 1080}, {1024, 768}};

std::string OutDir() {
  const char* env = std::getenv("RB_GALLERY_DIR");
  std::string dir = env ? env : "ui_gallery";
  std::filesystem::create_directories(dir);
  return dir;
}

class Gallery : public test::UiFixture {
 protected:
  void SetUp() override {
    ASSERT_GT(sprites.LoadFolder(std::string(RB_CONTENT_DIR) + "/sprites"), 10);
  }
  void Shoot(Root& r, Widget& screen, const std::string& name, Size s) {
    RenderConfig cfg;
    cfg.headless = true;
    cfg.width = s.w;
    cfg.height = s.h;
    auto dev = RenderDevice::Create(cfg);
    ASSERT_TRUE(dev);
    Resize(static_cast<float>(s.w), static_cast<float>(s.h));
    // Twice: the first frame measures the texts.
    for (int pass = 0; pass < 2; ++pass) {
      dev->BeginFrame(Color::Black());
      gallery::DrawBackdrop(dev->GetCanvas());
      r.Draw(dev->GetCanvas(), &sprites);
      dev->EndFrame();
    }
    const std::string file = OutDir() + "/" + name + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
    EXPECT_TRUE(dev->SavePng(file)) << file;
    test::Audit(r, screen, file);
  }
  SpriteLibrary sprites;
};

TEST_F(Gallery, ControlsListsAndAPopupFitEveryScreenShape) {
  log::Capture capture;
  Screen& controls = gallery::BuildControls(root);
  Screen& lists = gallery::BuildLists(root);
  Popup& popup = gallery::BuildPopup(root);
  auto& toasts = root.top().Add<ToastQueue>();
  Frame();
  for (Size s : kSizes) {
    controls.SetShown(true);
    lists.SetShown(false);
    popup.SetShown(false);
    Frame();
    root.SetFocus(controls.Find("settings.Music.slider"), true);
    Seconds(0.3f);
    Shoot(root, controls, "controls", s);

    controls.SetShown(false);
    lists.SetShown(true);
    Frame();
    root.SetFocus(lists.Find("card.2"), true);
    Seconds(0.3f);
    Shoot(root, lists, "lists", s);

    popup.Show();
    toasts.Push("Level Up\n[00FF00]13");
    Seconds(0.5f);
    Shoot(root, popup, "popup", s);
    toasts.toast().SetShown(false);
  }
  EXPECT_FALSE(capture.Contains("no sprite")) << capture.Text();
}

TEST_F(Gallery, ASliverOfAWindowStillDrawsAndStaysInside) {
  gallery::BuildControls(root);
  for (Size s : {Size{200, 100}, Size{90, 40}}) {
    RenderConfig cfg;
    cfg.headless = true;
    cfg.width = s.w;
    cfg.height = s.h;
    auto dev = RenderDevice::Create(cfg);
    ASSERT_TRUE(dev);
    Resize(static_cast<float>(s.w), static_cast<float>(s.h));
    Frame();
    dev->BeginFrame(Color::Black());
    root.Draw(dev->GetCanvas(), &sprites);
    dev->EndFrame();
    auto* play = root.top().FindAs<Button>("play");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(test::Inside(play->rect(), root.screenRect())) << s.w << "x" << s.h;
    Tap(play->rect().Center());  // still a working button
  }
}

}  // namespace
}  // namespace rb::gui
