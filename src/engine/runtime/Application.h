// The running program: the world, the window (or an offscreen frame), sound, input and
// the frame loop that ties them together. See docs/frame.md for the order of work.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Event.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MusicLibrary.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/runtime/FramePacer.h"
#include "engine/runtime/WindowControl.h"
#include "engine/scene/World.h"

namespace rb {

struct AppConfig {
  bool headless = false;
  int width = 1280, height = 720;
  bool fullscreen = false;
  // Windowed frames: at most this many a second, slept out between frames.
  FramePacing pacing;
  int64_t frames = -1;       // stop after this many frames; -1 runs until quit
  std::string screenshot;    // save the last frame here as PNG
  // Headless runs advance by this much real time per frame, so they are repeatable.
  float headlessFrameTime = 1.0f / 60.0f;
  // Headless: draw every frame (benchmarks) or only the frames someone looks at.
  bool drawEveryFrame = false;
  bool silent = false;       // no sound even with a window
};

class Application : public WindowControl {
 public:
  explicit Application(AppConfig config);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the window (falling back to headless when there is no display), sound and
  // input, and loads the sprites and sounds from content/. False only when nothing can
  // be drawn even offscreen.
  bool Init();

  World& world() { return *world_; }
  Input& input() { return input_; }
  AudioDevice& audio() { return audio_; }
  MusicLibrary& music() { return music_; }
  SpriteLibrary& sprites() { return sprites_; }
  RenderDevice* render() { return render_.get(); }
  const AppConfig& config() const { return config_; }
  bool headless() const { return config_.headless; }

  // Runs frames until a quit request or the frame limit; saves the screenshot if asked.
  // Returns the process exit code.
  int Run();
  // One frame: events, input edges, game logic and physics, drawing, end of frame.
  void StepFrame(float realDt, bool draw);
  // Draws the current state into the frame (and keeps it for SavePng).
  void Draw();
  bool SaveScreenshot(const std::string& path);
  void RequestQuit() { quit_ = true; }
  // SIGINT or SIGTERM (from Init on): the signal's number once one arrived, else 0. Loops
  // that run frames end on it as on a closed window.
  static int InterruptSignal();
  // What the program returns: 128 + the signal after one (130, 143), else 0.
  static int ExitCode();
  bool quitRequested() const { return quit_; }
  // Every frame is drawn, also headless and by callers of StepFrame that do not ask for it
  // (recording every frame).
  void SetDrawEveryFrame(bool on) { config_.drawEveryFrame = on; }
  // Above 0: a window's frames advance the clocks by this much whatever they took
  // (recording a clip that plays evenly); 0: by the time they took.
  void SetFixedFrameTime(float seconds) { fixedFrameTime_ = seconds > 0 ? seconds : 0; }

  // The window (WindowControl; also Services::Get().window).
  bool IsFullscreen() const override;
  void SetFullscreen(bool on) override;
  FramePacing framePacing() const override { return config_.pacing; }
  void SetFramePacing(FramePacing pacing) override;
  int DisplayRefreshRate() const override;
  uint64_t framesRun() const { return frames_; }

  // Raised every frame before the world steps (after input), and after it drew.
  Event<> onFrameStart;
  Event<> onFrameDrawn;

 private:
  AppConfig config_;
  std::unique_ptr<World> world_;
  Input input_;
  AudioDevice audio_;
  MusicLibrary music_{audio_};  // after the device, so it goes first
  SpriteLibrary sprites_;
  std::unique_ptr<RenderDevice> render_;
  bool quit_ = false;
  bool paused_ = false;  // the window is away (minimised, hidden): nothing is drawn
  bool drewFrame_ = false;
  bool lastStepDrawn_ = false;
  FramePacer pacer_;
  float fixedFrameTime_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace rb
