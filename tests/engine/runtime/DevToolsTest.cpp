// The developer tools as a developer meets them: keys that switch each one, figures taken
// from the frame clock (here stepped with chosen frame times), the frame log's lines, the
// log panel's scrolling, screenshots that never overwrite each other, recordings that keep
// every frame, and the collider view drawing where the shapes are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/LogHistory.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/DevOverlay.h"
#include "engine/runtime/Services.h"
#include "engine/scene/World.h"
#include "support/ScratchFiles.h"

using namespace rb;
namespace fs = std::filesystem;

namespace {

struct DevTools : ::testing::Test {
  testfiles::TempDir dir;
  log::History history{200};
  Input input;
  std::unique_ptr<World> world = std::make_unique<World>();
  DevOverlay* tools = nullptr;

  void SetUp() override { Services::Get().input = &input; }
  void TearDown() override {
    world.reset();
    Services::Get() = Services{};
  }
  DevOverlay& Make(DevToolsOptions o = {}) {
    o.history = &history;
    if (o.screenshotDir.empty()) o.screenshotDir = dir.File("shots");
    if (o.recordingsDir.empty()) o.recordingsDir = dir.File("recordings");
    GameObject& go = world->CreateObject("tools");
    BuildScope scope(*world);
    tools = &go.AddComponent<DevOverlay>();
    tools->options = o;
    return *tools;
  }
  void Frame(float dt = 1.0f / 64.0f) {
    input.BeginFrame();
    world->Step(dt);
    world->RunEndOfFrame();
  }
  void Tap(Key k) {
    input.InjectKey(k, true);
    Frame();
    input.InjectKey(k, false);
    Frame();
  }
  void Body(Vec3 at) {
    GameObject& g = world->CreateObject("body");
    g.transform().SetPosition(at);
    g.AddComponent<SphereCollider>().radius = 0.25f;
    g.AddComponent<Rigidbody>();
  }
};

// A frame drawn by the program's render system into a small headless device.
struct DrawnDevTools : DevTools {
  std::unique_ptr<RenderDevice> device = RenderDevice::Create(RenderConfig{.width = 320, .height = 180, .headless = true});
  void SetUp() override {
    DevTools::SetUp();
    ASSERT_NE(device, nullptr);
    Services::Get().render = device.get();
  }
  Image Draw() {
    device->BeginFrame(Color::Black());
    RenderSystem::Get().DrawWorld(device->GetCanvas(), 320, 180, nullptr);
    device->EndFrame();
    Image im;
    device->ReadFrame(im);
    return im;
  }
};

}  // namespace

TEST_F(DevTools, EachKeySwitchesItsToolAndTheFlagsStartThemOn) {
  DevOverlay& t = Make();
  Frame();
  EXPECT_FALSE(t.showFps || t.showLog || t.showColliders);  // off by default
  struct Case {
    Key key;
    bool DevOverlay::*flag;
  };
  for (const Case& c : {Case{Key::F3, &DevOverlay::showFps}, Case{Key::F2, &DevOverlay::showLog},
                        Case{Key::F4, &DevOverlay::showColliders}}) {
    Tap(c.key);
    EXPECT_TRUE(t.*c.flag) << KeyName(c.key);
    Tap(c.key);
    EXPECT_FALSE(t.*c.flag) << KeyName(c.key);
  }
  world = std::make_unique<World>();
  DevOverlay& started = Make({.showFps = true, .showLog = true, .showColliders = true});
  Frame();
  EXPECT_TRUE(started.showFps && started.showLog && started.showColliders);
}

TEST_F(DevTools, TheFiguresComeFromTheFrameClockOverTheLastSecond) {
  DevOverlay& t = Make();
  for (int i = 0; i < 3; ++i) Body({static_cast<float>(i), 5, 0});
  for (int i = 0; i < 128; ++i) Frame(1.0f / 64.0f);
  EXPECT_NEAR(t.figures().fps, 64, 0.01);
  EXPECT_EQ(t.figures().frames, 64);
  EXPECT_NEAR(t.figures().lastFrameMs, 15.625, 0.01);
  EXPECT_NEAR(t.figures().worstFrameMs, 15.625, 0.01);
  EXPECT_EQ(t.figures().bodies, 3);
  EXPECT_EQ(t.figures().awakeBodies, 3);  // falling
  EXPECT_GT(t.figures().physicsSteps, 55);  // about one 1/60 s step a frame
  EXPECT_GT(t.figures().physicsStepMs, 0);

  // One slow frame is the worst of the second that follows it, then drops out of it.
  Frame(0.25f);
  EXPECT_NEAR(t.figures().lastFrameMs, 250, 0.01);
  EXPECT_NEAR(t.figures().worstFrameMs, 250, 0.01);
  EXPECT_NEAR(t.figures().fps, 49 / (48 / 64.0 + 0.25), 0.01);  // 48 quick frames and the slow one
  for (int i = 0; i < 64; ++i) Frame(1.0f / 64.0f);
  EXPECT_NEAR(t.figures().worstFrameMs, 15.625, 0.01);

  // A minimised window's frames of no length count for nothing.
  for (int i = 0; i < 30; ++i) Frame(0);
  EXPECT_NEAR(t.figures().fps, 64, 0.01);
}

TEST_F(DevTools, TheFrameLogWritesOneReadableLineForEachSecond) {
  const std::string path = dir.File("frames.log");
  Make({.fpsLogPath = path});
  for (int i = 0; i < 64 * 2; ++i) Frame(1.0f / 64.0f);  // seconds 0 and 1
  Frame(0.5f);
  Frame(2.5f);  // ends in second 5: seconds 3 and 4 had no frame end in them
  Frame(1.0f / 64.0f);
  world.reset();  // closes the log

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 6u) << "a header and seconds 0 to 4";
  EXPECT_EQ(lines[0].rfind("# Ragbrawl frame log", 0), 0u);
  // A frame belongs to the second it ends in: the 64th ends at 1.0, the 128th at 2.0.
  EXPECT_NE(lines[1].find("     0 s    63 frames  worst   15.6 ms  mean  15.6 ms"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("     1 s    64 frames"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("     2 s     2 frames  worst  500.0 ms"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4], "     3 s     0 frames");
  EXPECT_EQ(lines[5], "     4 s     0 frames");
}

TEST_F(DevTools, TheLogPanelShowsTheLast30LinesAndScrollsBackNoFurtherThanItKeeps) {
  for (int i = 1; i <= 100; ++i) history.Add(i % 10 == 0 ? LogLevel::Error : LogLevel::Info, "line " + std::to_string(i));
  DevOverlay& t = Make();
  Tap(Key::F2);
  auto shown = t.ShownLogLines();
  ASSERT_EQ(shown.size(), 30u);
  EXPECT_EQ(shown.front().text, "line 71");
  EXPECT_EQ(shown.back().text, "line 100");
  EXPECT_EQ(shown.back().level, LogLevel::Error);
  Tap(Key::PageUp);
  EXPECT_EQ(t.ShownLogLines().back().text, "line 85");
  for (int i = 0; i < 10; ++i) Tap(Key::PageUp);
  EXPECT_EQ(t.logScroll(), 70u);
  EXPECT_EQ(t.ShownLogLines().front().text, "line 1");
  Tap(Key::PageDown);
  EXPECT_EQ(t.ShownLogLines().back().text, "line 45");
  Tap(Key::F2);
  Tap(Key::F2);
  EXPECT_EQ(t.logScroll(), 0u);  // opened again at the newest line
}

TEST_F(DrawnDevTools, F12SavesTheNextFrameAndNeverOverwritesAnEarlierShot) {
  DevOverlay& t = Make();
  Tap(Key::F12);
  Draw();
  const std::string first = t.lastScreenshot();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(fs::path(first).parent_path(), fs::path(dir.File("shots")));
  EXPECT_NE(t.notice().find(first), std::string::npos) << "the notice says where";
  Tap(Key::F12);
  Draw();
  EXPECT_NE(t.lastScreenshot(), first);  // taken within the same second: another name
  Image shot;
  ASSERT_TRUE(LoadPng(first, shot));
  EXPECT_EQ(shot.width, 320);
  // The notice is up on the next frame, but not in the picture.
  Tap(Key::F12);
  const Image screen = Draw();
  Image third;
  ASSERT_TRUE(LoadPng(t.lastScreenshot(), third));
  int differ = 0;
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 320; ++x) differ += screen.Argb(x, y) != third.Argb(x, y);
  }
  EXPECT_GT(differ, 0);
  EXPECT_EQ(shot.pixels, third.pixels);
}

TEST_F(DrawnDevTools, ShiftF12RecordsEveryFrameDrawnUntilPressedAgain) {
  DevOverlay& t = Make();
  input.InjectKey(Key::Shift, true);
  Tap(Key::F12);
  ASSERT_TRUE(t.recorder().recording());
  const std::string folder = t.recorder().folder();
  EXPECT_EQ(fs::path(folder).parent_path(), fs::path(dir.File("recordings")));
  for (int i = 0; i < 12; ++i) {
    Frame();
    Draw();
  }
  // Stopped by a quick Shift+F12 whose keys all come and go between two frames.
  input.InjectKey(Key::Shift, false);
  Frame();
  input.InjectKey(Key::Shift, true);
  input.InjectKey(Key::F12, true);
  input.InjectKey(Key::F12, false);
  input.InjectKey(Key::Shift, false);
  Frame();
  EXPECT_FALSE(t.recorder().recording());
  Draw();
  EXPECT_TRUE(t.lastScreenshot().empty()) << "not taken for a plain F12";
  EXPECT_EQ(t.recorder().framesWritten(), 12);
  for (int n : {1, 12}) EXPECT_TRUE(fs::exists(fs::path(folder) / (n == 1 ? "frame-000001.png" : "frame-000012.png")));
  EXPECT_FALSE(fs::exists(fs::path(folder) / "frame-000013.png"));
  EXPECT_NE(t.notice().find("12 frames"), std::string::npos) << t.notice();
}

TEST(FrameRecorder, KeepsEveryFrameInOrderAndRefusesAFolderThatIsAFile) {
  testfiles::TempDir dir;
  FrameRecorder rec;
  ASSERT_TRUE(rec.Start(dir.File("clip")));
  for (int i = 0; i < 40; ++i) {
    Image im;
    im.width = 4;
    im.height = 2;
    im.pixels.assign(8, 0xFF000000u | static_cast<uint32_t>(i));  // frame i is blue i
    rec.Add(std::move(im));
  }
  rec.Stop();
  EXPECT_EQ(rec.framesWritten(), 40);
  for (int n : {1, 17, 40}) {
    Image back;
    ASSERT_TRUE(LoadPng(rec.FramePath(n), back)) << n;
    EXPECT_EQ(back.Argb(0, 0), 0xFF000000u | static_cast<uint32_t>(n - 1)) << n;
  }
  std::ofstream(dir.File("a-file")) << "x";
  EXPECT_FALSE(rec.Start(dir.File("a-file")));
  EXPECT_FALSE(rec.recording());
}

TEST_F(DrawnDevTools, TheColliderViewOutlinesAShapeWhereTheCameraSeesIt) {
  GameObject& cam = world->CreateObject("camera");
  cam.transform().SetPosition({-10, 0, 0});
  cam.AddComponent<Camera>().orthographicSize = 3;  // 30 px a unit on a 180 px screen
  GameObject& box = world->CreateObject("box");
  box.AddComponent<BoxCollider>().size = {1, 2, 2};  // 60 x 60 px in the middle
  DevOverlay& t = Make();
  for (int i = 0; i < 3; ++i) Frame();  // a physics step hands the shape to the engine
  const Image off = Draw();
  t.showColliders = true;
  const Image on = Draw();
  // Within a few pixels of a point (the engine's shapes carry a thin margin).
  auto changed = [&](int x, int y) {
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        if (off.Argb(x + dx, y + dy) != on.Argb(x + dx, y + dy)) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(changed(160, 60));   // the top edge
  EXPECT_TRUE(changed(130, 90));   // the left edge
  EXPECT_FALSE(changed(160, 90));  // not filled
  EXPECT_FALSE(changed(250, 40));  // nothing far from it
}
