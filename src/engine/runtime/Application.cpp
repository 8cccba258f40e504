#include "engine/runtime/Application.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>

#include "core/Log.h"
#include "core/Resources.h"
#include "engine/audio/SoundSet.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/Services.h"
#include "engine/store/PersistentStore.h"

namespace rb {

namespace {
// The handler only notes the signal; the frame loop (and the simulation's) reads it and ends
// the run the way closing the window does, so that everything is saved on the way out.
volatile std::sig_atomic_t gSignal = 0;
void OnSignal(int sig) { gSignal = sig; }
}  // namespace

int Application::InterruptSignal() { return gSignal; }

int Application::ExitCode() { return gSignal ? 128 + gSignal : 0; }

Services& Services::Get() {
  static Services s;
  return s;
}

Application::Application(AppConfig config) : config_(std::move(config)), world_(std::make_unique<World>()) {}

Application::~Application() {
  Services& s = Services::Get();
  if (s.render == render_.get() || s.window == this) s = Services{};
  world_.reset();  // components first: they may still talk to the devices
  render_.reset();
  audio_.Close();
}

bool Application::Init() {
  // Ours, not SDL's: SDL would turn them into a quit event that headless runs never read.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Sharp on high-DPI screens: the frame has the display's pixels (the window is made with
  // SDL_WINDOW_ALLOW_HIGHDPI; pointer positions are turned into those pixels).
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  RenderConfig rc;
  rc.width = config_.width;
  rc.height = config_.height;
  rc.fullscreen = config_.fullscreen;
  rc.vsync = config_.pacing.vsync;
  rc.headless = config_.headless;
  render_ = RenderDevice::Create(rc);
  if (!render_ && !config_.headless) {
    log::Warn("No window could be opened (no display?); running headless instead");
    config_.headless = true;
    rc.headless = true;
    render_ = RenderDevice::Create(rc);
  }
  if (!render_) {
    log::Error("Nothing can be drawn, not even offscreen");
    return false;
  }
  audio_.Open(config_.headless || config_.silent);
  std::string content = resources::ContentDir();
  int sprites = sprites_.LoadFolder(content + "/sprites");
  int sounds = LoadSoundSet(audio_, content + "/sounds");
  log::Info("Loaded {} sprites and {} sounds from {}", sprites, sounds, content);
  music_.SetFolder(content + "/music");  // read when first played, never at start-up
  input_.SetWindowSize(render_->Width(), render_->Height());
  input_.onQuit.Add([this] { quit_ = true; });
  input_.onResize.Add([this](int w, int h) {
    if (render_) render_->OnResize(w, h);
  });
  input_.onToggleFullscreen.Add([this] { SetFullscreen(!IsFullscreen()); });
  SetFramePacing(config_.pacing);
  input_.onMinimizedChanged.Add([this](bool minimized) {
    paused_ = minimized;
    audio_.PauseAll(minimized, AudioDevice::PauseHolder::Window);
  });
  Services& s = Services::Get();
  s.audio = &audio_;
  s.music = &music_;
  s.input = &input_;
  s.sprites = &sprites_;
  s.render = render_.get();
  s.window = this;
  s.headless = config_.headless;
  return true;
}

bool Application::IsFullscreen() const { return render_ && render_->IsFullscreen(); }

void Application::SetFullscreen(bool on) {
  if (!render_ || on == IsFullscreen()) return;
  if (!render_->SetFullscreen(on)) return;
  config_.fullscreen = on;
  log::Info("window: {}", on ? "full screen" : "windowed");
  onFullscreenChanged.Invoke(on);
}

void Application::SetFramePacing(FramePacing pacing) {
  pacing.fps = std::clamp(pacing.fps, 0, 1000);
  if (render_ && pacing.vsync != config_.pacing.vsync) render_->SetVSync(pacing.vsync);
  config_.pacing = pacing;
  pacer_.SetFps(pacing.fps);
}

int Application::DisplayRefreshRate() const {
  const int hz = render_ ? render_->DisplayRefreshRate() : 0;
  return hz > 0 ? hz : 60;
}

void Application::StepFrame(float realDt, bool draw) {
  input_.PumpEvents();
  input_.BeginFrame();
  onFrameStart.Invoke();
  world_->Step(realDt);
  audio_.Update(realDt);
  if (draw || config_.drawEveryFrame) Draw();
  lastStepDrawn_ = draw || config_.drawEveryFrame;
  world_->RunEndOfFrame();
  PersistentStore::Current().Maintain();
  ++frames_;
}

void Application::Draw() {
  if (!render_) return;
  Camera* cam = Camera::main();
  render_->BeginFrame(cam ? cam->backgroundColor : Color(0.1f, 0.12f, 0.16f, 1));
  RenderSystem::Get().DrawWorld(render_->GetCanvas(), static_cast<float>(render_->Width()),
                                static_cast<float>(render_->Height()), &sprites_);
  render_->EndFrame();
  // The moment start-up is over for a player (and what the start-up benchmark waits for).
  if (!drewFrame_) log::Info("First frame drawn ({}x{})", render_->Width(), render_->Height());
  drewFrame_ = true;
  onFrameDrawn.Invoke();
}

bool Application::SaveScreenshot(const std::string& path) {
  if (!render_) return false;
  if (!render_->SavePng(path)) return false;
  log::Info("Saved the frame to {}", path);
  return true;
}

int Application::Run() {
  uint64_t last = SDL_GetPerformanceCounter();
  double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool wantShot = !config_.screenshot.empty();
  while (!quit_ && !gSignal) {
    if (config_.frames >= 0 && static_cast<int64_t>(frames_) >= config_.frames) break;
    bool lastFrame = config_.frames >= 0 && static_cast<int64_t>(frames_) + 1 >= config_.frames;
    float dt;
    if (config_.headless) {
      dt = config_.headlessFrameTime;
    } else {
      uint64_t now = SDL_GetPerformanceCounter();
      dt = static_cast<float>((now - last) / freq);
      last = now;
      dt = std::clamp(dt, 0.0f, 0.25f);
      if (fixedFrameTime_ > 0) dt = fixedFrameTime_;
      if (paused_) dt = 0;  // the game clock stands still in the background
    }
    // A window that is away (minimised, hidden) shows nothing: no drawing, and the loop
    // sleeps until an event comes (its return) or a tenth of a second has passed, for the
    // services' answers and the profile's upkeep.
    bool draw = (!config_.headless && !paused_) || config_.drawEveryFrame || (lastFrame && wantShot);
    StepFrame(dt, draw);
    if (config_.headless) continue;
    if (paused_) {
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) / freq;
    double wait = pacer_.WaitAfterFrame(now);
    // With vertical sync the frame is shown at the display's next refresh: wake a little
    // early and let the present wait the rest, so no refresh is missed.
    if (config_.pacing.vsync) wait -= 0.002;
    if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  if (wantShot) {
    // The frame saved is the last one stepped, drawn (a caller's own first step, before
    // Run, may have used up the frames asked for without drawing).
    if (!lastStepDrawn_ || config_.frames < 0) Draw();
    if (!SaveScreenshot(config_.screenshot)) return 1;
  }
  return ExitCode();
}

}  // namespace rb
