/*
 * Runs the developer tools as one overlay component: it reads their keys, measures frames and
 * physics, writes the frame log, and takes screenshots and recordings. OnFrame collects a finished
 * screenshot, reads the keys, updates the figures and ages the notice; DrawOverlay draws the
 * panels that are switched on, then captures the pixels, then draws the notice. OnCreate and
 * OnDestroyed keep gTools pointing at the live instance, which gInstance returns for its own world
 * only. A recording borrows the application's drawing and frame-time settings from StartRecording
 * until StopRecording.
 */
#include "engine/runtime/DevOverlay.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Services.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb {

namespace fs = std::filesystem;

namespace {
DevOverlay* gTools = nullptr;

// The frames of a recording made in a window: sixty a second of game time, however long
// each took to draw and keep.
constexpr float kRecordFrameTime = 1.0f / 60.0f;

// Formats one second of the frame log.
std::string FrameLogLine(const SecondSummary& s) {
  const FrameFigures& f = s.figures;
  return fmt::format("{:>6} s  {:>4} frames  worst {:6.1f} ms  mean {:5.1f} ms  physics {:5.2f} ms x {:<3} bodies {} ({} awake)",
                     s.second, f.frames, f.worstFrameMs, f.meanFrameMs, f.physicsStepMs, f.physicsSteps, f.bodies,
                     f.awakeBodies);
}
}  // namespace

DevOverlay* DevOverlay::gInstance() {
  if (gTools && World::CurrentOrNull() == &gTools->world()) return gTools;
  return nullptr;
}

// A second call in the same world returns the tools already there and ignores the new options.
DevOverlay& DevOverlay::Install(Application& app, DevToolsOptions options) {
  if (DevOverlay* existing = gInstance()) return *existing;
  GameObject& go = app.world().CreateObject("Developer Tools");
  go.DontDestroyOnLoad();
  // The options are in place before the tools are created (they open the frame log then).
  BuildScope scope(app.world());
  DevOverlay& tools = go.AddComponent<DevOverlay>();
  tools.options = std::move(options);
  // This has to be set inside the build scope as well: OnCreate starts a recording from the first
  // frame only when app_ is not null.
  tools.app_ = &app;
  return tools;
}

void DevOverlay::OnCreate() {
  order = 100000;  // over every other overlay, the advertisements' cards too
  gTools = this;
  showFps = showFps || options.showFps;
  showLog = showLog || options.showLog;
  showColliders = showColliders || options.showColliders;
  // Both totals are running counts, so they are taken as a baseline here; otherwise the first
  // Measure would charge all earlier physics work to a single frame.
  lastPhysicsSeconds_ = world().physics().StepSeconds();
  lastSteps_ = world().time().physicsStepCount();
  if (!options.fpsLogPath.empty()) {
    frameLog_ = std::fopen(options.fpsLogPath.c_str(), "w");
    if (!frameLog_) {
      log::Error("devtools: cannot write the frame log {}", options.fpsLogPath);
    } else {
      std::fprintf(frameLog_, "# Ragbrawl frame log, %s: one line a second of real time; the frames that ended in it, "
                              "the worst and the mean frame, the mean physics step and how many steps, the bodies\n",
                   FormatDateTime(device::LocalNow(), "yyyy-MM-dd HH:mm:ss").c_str());
      std::fflush(frameLog_);
      log::Info("devtools: frame log in {}", options.fpsLogPath);
    }
  }
  // recordingFromWindow_ stays false on this path, so such a recording shows no counter on the
  // screen and no notice when it ends.
  if (!options.recordDir.empty() && app_) StartRecording(options.recordDir);
}

// Waits for a picture still being saved and for the recorder's remaining frames before the members
// go away. gTools is cleared only if it still points here, so a newer instance keeps its place.
void DevOverlay::OnDestroyed() {
  FinishScreenshot();
  StopRecording();
  if (frameLog_) std::fclose(frameLog_);
  frameLog_ = nullptr;
  if (gTools == this) gTools = nullptr;
}

log::History& DevOverlay::history() const { return options.history ? *options.history : log::History::Program(); }

// ---- keys and figures ----

void DevOverlay::DefineKeys(Input& input) {
  auto bind = [&input](const char* name, Key key) {
    ControlId id = input.DefineControl(name);
    input.BindKey(id, key);
    return id;
  };
  keyLog_ = bind("dev-log", Key::F2);
  keyFps_ = bind("dev-fps", Key::F3);
  keyColliders_ = bind("dev-colliders", Key::F4);
  keyShot_ = bind("dev-screenshot", Key::F12);
  keyShift_ = bind("dev-shift", Key::Shift);
  keyPageUp_ = bind("dev-log-back", Key::PageUp);
  keyPageDown_ = bind("dev-log-forward", Key::PageDown);
  keysFor_ = &input;
}

void DevOverlay::ReadKeys(Input& input) {
  // Control ids belong to the Input that defined them, so a different Input object gets its own
  // bindings before any id is read.
  if (keysFor_ != &input) DefineKeys(input);
  if (input.Pressed(keyFps_)) showFps = !showFps;
  if (input.Pressed(keyLog_)) {
    showLog = !showLog;
    logScroll_ = 0;
  }
  if (input.Pressed(keyColliders_)) showColliders = !showColliders;
  if (input.Pressed(keyShot_)) {
    // Shift may have gone down and up again within the frame, with F12 between.
    const bool shift = input.Held(keyShift_) || input.Pressed(keyShift_);
    if (!shift) {
      RequestScreenshot();
    } else if (recorder_.recording()) {
      // Stops whichever recording is running, including one that was started from the options.
      StopRecording();
    } else if (!options.recordingsDir.empty()) {
      const std::string dir =
          (fs::path(options.recordingsDir) / FormatDateTime(device::LocalNow(), "yyyy-MM-dd-HHmmss")).string();
      if (StartRecording(dir)) recordingFromWindow_ = true;
    }
  }
  if (showLog) {
    if (input.Pressed(keyPageUp_)) ScrollLog(kLogLines / 2);
    if (input.Pressed(keyPageDown_)) ScrollLog(-kLogLines / 2);
    const Vec2 wheel = input.Wheel();
    // The cast drops fractions: a wheel step of 1 scrolls 3 lines, one of 0.3 none.
    if (wheel.y != 0 && logRect_.Contains(input.MousePosition())) ScrollLog(static_cast<int>(wheel.y * 3));
  }
}

// Clamps the offset so that a full panel stays filled: with 100 lines kept the most is 70, so 60 +
// 15 ends at 70. The sum is signed because a negative `lines` could otherwise wrap below zero.
void DevOverlay::ScrollLog(int lines) {
  const size_t kept = history().size();
  const size_t most = kept > kLogLines ? kept - kLogLines : 0;
  const long long next = static_cast<long long>(logScroll_) + lines;
  logScroll_ = static_cast<size_t>(std::clamp<long long>(next, 0, static_cast<long long>(most)));
}

std::vector<log::History::Line> DevOverlay::ShownLogLines() const { return history().Recent(kLogLines, logScroll_); }

// Turns the running totals into this frame's share by subtracting the last values seen: 240 steps
// after 238 gives 2. Add returns a summary only when a second has ended, and only then is the log
// written.
void DevOverlay::Measure() {
  const Time& t = world().time();
  PhysicsWorld& physics = world().physics();
  const double stepSeconds = physics.StepSeconds();
  const uint64_t steps = t.physicsStepCount();
  auto ended = stats_.Add(t.realtimeSinceStartup(), t.unscaledDeltaTime(), stepSeconds - lastPhysicsSeconds_,
                          static_cast<int>(steps - lastSteps_), physics.bodyCount(), physics.ActiveBodyCount());
  lastPhysicsSeconds_ = stepSeconds;
  lastSteps_ = steps;
  if (ended) WriteFrameLog(*ended, stats_.skippedSeconds());
}

void DevOverlay::WriteFrameLog(const SecondSummary& s, int64_t skipped) {
  if (!frameLog_) return;
  std::fprintf(frameLog_, "%s\n", FrameLogLine(s).c_str());
  // Seconds in which no frame ended still get a line, so the log has no gaps: a summary for second
  // 12 with 2 skipped adds lines for 13 and 14.
  for (int64_t i = 1; i <= skipped; ++i) std::fprintf(frameLog_, "%6lld s     0 frames\n", static_cast<long long>(s.second + i));
  std::fflush(frameLog_);  // readable while the game runs
}

void DevOverlay::OnFrame() {
  // A wait of zero only polls, so the frame never blocks on a picture that is still being encoded.
  if (shotSaving_.valid() && shotSaving_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) FinishScreenshot();
  if (Input* input = Services::Get().input) ReadKeys(*input);
  Measure();
  if (noticeLeft_ > 0) {
    // Unscaled time, so a notice runs out at the same pace when the game's time is slowed.
    noticeLeft_ -= world().time().unscaledDeltaTime();
    if (noticeLeft_ <= 0) notice_.clear();
  }
}

// ---- screenshots and recordings ----

std::string DevOverlay::NewScreenshotPath() const {
  const std::string stem = "ragbrawl-" + FormatDateTime(device::LocalNow(), "yyyy-MM-dd-HHmmss");
  fs::path p = fs::path(options.screenshotDir) / (stem + ".png");
  std::error_code ec;
  // The stamp is only exact to the second, so further pictures within it get -2, -3 and so on. An
  // error from exists counts as not found and ends the loop.
  for (int n = 2; fs::exists(p, ec); ++n) p = fs::path(options.screenshotDir) / fmt::format("{}-{}.png", stem, n);
  return p.string();
}

bool DevOverlay::StartRecording(const std::string& folder) {
  if (!recorder_.Start(folder)) {
    ShowNotice("Cannot record into " + folder);
    return false;
  }
  if (app_) {
    // Read before it is overridden, so StopRecording can put the program's own setting back. If
    // the recorder fails to start, the application's settings are not touched.
    drewEveryFrame_ = app_->config().drawEveryFrame;
    app_->SetDrawEveryFrame(true);
    // Headless frames are of a fixed length already.
    if (!app_->headless()) app_->SetFixedFrameTime(kRecordFrameTime);
  }
  return true;
}

void DevOverlay::StopRecording() {
  if (!recorder_.recording()) return;
  // Blocks until the queued frames are handled, which makes the frame count in the notice below
  // final.
  recorder_.Stop();
  if (app_) {
    app_->SetDrawEveryFrame(drewEveryFrame_);
    app_->SetFixedFrameTime(0);
  }
  if (recordingFromWindow_) ShowNotice(fmt::format("Recorded {} frames into {}", recorder_.framesWritten(), recorder_.folder()));
  recordingFromWindow_ = false;
}

void DevOverlay::Capture(Canvas&) {
  if (!screenshotWanted_ && !recorder_.recording()) return;
  RenderDevice* device = Services::Get().render;
  if (!device) return;
  Image frame;
  // On a failed read screenshotWanted_ stays set, so the request is tried again at the next draw.
  if (!device->ReadFrame(frame)) return;
  if (screenshotWanted_) {
    screenshotWanted_ = false;
    // Must come before the new path is chosen: the name check sees only files already on disk, and
    // the earlier result is reported with the old shotPath_.
    FinishScreenshot();  // one at a time
    std::error_code ec;
    fs::create_directories(options.screenshotDir.empty() ? "." : options.screenshotDir, ec);
    shotPath_ = NewScreenshotPath();
    // Encoding a picture takes a good part of a frame or more: a worker does it.
    shotSaving_ = std::async(std::launch::async, [image = frame, path = shotPath_] { return SavePng(image, path); });
  }
  // Comes last because it moves the pixels away; the screenshot's task has captured its own by
  // then. Add can wait here when the encoders are behind.
  if (recorder_.recording()) recorder_.Add(std::move(frame));
}

// Blocks until the worker is done. get() leaves the future invalid, so a repeated call returns at
// once and each result is reported once.
void DevOverlay::FinishScreenshot() {
  if (!shotSaving_.valid()) return;
  if (shotSaving_.get()) {
    lastScreenshot_ = shotPath_;
    log::Info("devtools: screenshot saved to {}", shotPath_);
    ShowNotice("Screenshot saved to " + shotPath_);
  } else {
    lastScreenshot_.clear();
    ShowNotice("The screenshot could not be saved");
  }
}

const std::string& DevOverlay::lastScreenshot() {
  FinishScreenshot();
  return lastScreenshot_;
}

void DevOverlay::ShowNotice(std::string text, float seconds) {
  notice_ = std::move(text);
  noticeLeft_ = seconds;
}

void DevOverlay::DrawOverlay(Canvas& canvas, float screenW, float screenH) {
  if (showColliders) DrawColliders(canvas, screenW, screenH);
  // Drawn before the log, which places itself below the bottom edge this panel records.
  if (showFps) DrawFigures(canvas, screenW, screenH);
  if (showLog) DrawLog(canvas, screenW, screenH);
  // The pictures hold what the tools show, never their own notices.
  Capture(canvas);
  DrawNotice(canvas, screenW, screenH);
}

}  // namespace rb
