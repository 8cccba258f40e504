// The developer tools over every scene, each off until asked for:
//
//   F3          the frame figures: frames a second, the last and the worst frame of the
//               last second, the mean physics step, the bodies (also --show-fps)
//   F2          the on-screen log: the last 30 lines coloured by level; Page Up / Page Down
//               or the mouse wheel over it scroll back through the lines kept
//   F4          the colliders: every shape the physics holds in a thin outline of its
//               layer's colour, the last step's contact points and the joints' anchors
//   F12         a screenshot into the screenshot folder, with a short notice saying where
//   Shift+F12   starts and stops recording every frame as numbered pictures (a window)
//
// The frame log (--fps-log FILE) writes one line a second from the same figures, and
// --record DIR records every frame of the run from its first. What the tools draw is in
// the screenshots and recordings (it is what is on the screen); their own notices are not.
//
// They live on an object of their own that survives scene changes, and draw over every
// other overlay. Their figures come from the world's frame clock, so a test that steps the
// world with chosen frame times sees them as a player's frames would make them.
#pragma once

#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "core/LogHistory.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsDebug.h"
#include "engine/runtime/FrameRecorder.h"
#include "engine/runtime/FrameStats.h"
#include "engine/runtime/Renderers.h"

namespace rb {

class Application;

struct DevToolsOptions {
  bool showFps = false, showLog = false, showColliders = false;
  std::string fpsLogPath = {};     // --fps-log: one line a second
  std::string screenshotDir = {};  // F12's pictures go here
  std::string recordingsDir = {};  // Shift+F12: a new folder in here for each recording
  std::string recordDir = {};      // --record: every frame from the start goes here
  log::History* history = nullptr;  // the lines the on-screen log shows (the program's if unset)
};

class DevOverlay : public ScreenOverlay {
 public:
  static constexpr int kLogLines = 30;

  DevToolsOptions options;
  bool showFps = false, showLog = false, showColliders = false;

  // Puts the tools into the program: an object of their own in its world, the frame
  // drawing every frame while recording, and a window's frames of a fixed length while it
  // records (so the clip plays evenly however long the pictures take).
  static DevOverlay& Install(Application& app, DevToolsOptions options);
  // The tools of the current world, or null.
  static DevOverlay* gInstance();

  const FrameFigures& figures() const { return stats_.figures(); }
  // The lines the log panel shows now, oldest first, and how far it is scrolled back.
  std::vector<log::History::Line> ShownLogLines() const;
  size_t logScroll() const { return logScroll_; }
  // Positive: back towards older lines.
  void ScrollLog(int lines);

  // The next frame drawn is saved into the screenshot folder (F12).
  void RequestScreenshot() { screenshotWanted_ = true; }
  // Where the last screenshot went ("" before any, or when it could not be saved). The
  // picture is written on a worker thread, so a window does not stall; this waits for it.
  const std::string& lastScreenshot();
  bool StartRecording(const std::string& folder);
  void StopRecording();
  const FrameRecorder& recorder() const { return recorder_; }

  // A short notice at the top of the screen (real seconds).
  void ShowNotice(std::string text, float seconds = 3);
  const std::string& notice() const { return notice_; }

  void DrawOverlay(Canvas& canvas, float screenW, float screenH) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void DefineKeys(Input& input);
  void ReadKeys(Input& input);
  void Measure();
  void WriteFrameLog(const SecondSummary& s, int64_t skipped);
  void Capture(Canvas& canvas);
  std::string NewScreenshotPath() const;
  log::History& history() const;

  // Drawing (DevOverlayDraw.cpp, ColliderView.cpp).
  void DrawFigures(Canvas& c, float w, float h);
  void DrawLog(Canvas& c, float w, float h);
  void DrawNotice(Canvas& c, float w, float h);
  void DrawColliders(Canvas& c, float w, float h);

  Application* app_ = nullptr;
  Input* keysFor_ = nullptr;
  ControlId keyLog_, keyFps_, keyColliders_, keyShot_, keyShift_, keyPageUp_, keyPageDown_;
  FrameStats stats_;
  double lastPhysicsSeconds_ = 0;
  uint64_t lastSteps_ = 0;
  std::FILE* frameLog_ = nullptr;
  size_t logScroll_ = 0;
  RectF logRect_;  // where the log panel was drawn last (for the mouse wheel)
  float figuresBottom_ = 0;
  std::string figureTexts_[4];
  double figuresShownAt_ = -1;
  Color fpsColor_;
  bool slowFrame_ = false;
  bool screenshotWanted_ = false;
  std::string lastScreenshot_;
  std::future<bool> shotSaving_;  // the picture being written to shotPath_
  std::string shotPath_;
  void FinishScreenshot();
  FrameRecorder recorder_;
  bool recordingFromWindow_ = false;
  bool drewEveryFrame_ = false;  // the program's own choice, back after a recording
  std::string notice_;
  float noticeLeft_ = 0;
  PhysicsDebugView physicsView_;
  std::vector<Vec2> scratch_, hull_;
};

}  // namespace rb
