#include "ui/PauseUI.h"

#include "core/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/runtime/Services.h"
#include "engine/scene/World.h"
#include "services/BridgeController.h"
#include "ui/SettingsUI.h"
#include "ui/SoundAndMusicController.h"
#include "ui/UIController.h"

namespace rb {

namespace {
bool FullscreenAdvertShowing() {
  BridgeController* g = BridgeController::gInstance();
  return g && g->AdsMediation && g->AdsMediation->IsFullscreenShowing();
}
}  // namespace

bool PauseUI::GamePaused() {
  const PauseUI* p = gInstance();
  return p && p->IsShow;
}

void PauseUI::OnCreate() {
  PopupUI::OnCreate();
  if (Input* in = Services::Get().input) {
    control_ = in->DefineControl(kControl);
    in->BindGamepadButton(control_, PadButton::Start);
  }
}

void PauseUI::OnStart() {
  input_ = Services::Get().input;
  if (!input_) return;
  // A player who looks away from the game comes back to it paused.
  focusListener_ = input_->onFocusChanged.Add([this](bool focused) {
    if (!focused) Pause();
  });
  awayListener_ = input_->onMinimizedChanged.Add([this](bool away) {
    if (away) Pause();
  });
}

void PauseUI::OnDestroyed() {
  if (input_) {
    input_->onFocusChanged.Remove(focusListener_);
    input_->onMinimizedChanged.Remove(awayListener_);
  }
  input_ = nullptr;
  if (IsShow) {
    // The scene goes while paused: its clock goes with it, the sound device stays.
    IsShow = false;
    if (AudioDevice* a = Services::Get().audio) a->PauseAll(false, AudioDevice::PauseHolder::Game);
  }
}

bool PauseUI::InMatchScreens() const {
  const UIController* ui = UIController::gInstance();
  const GameUIState s = ui ? ui->GetCurrentState() : GameUIState::None;
  return s == GameUIState::InGame || s == GameUIState::PreGame || s == GameUIState::Revival;
}

bool PauseUI::CanPause() const {
  if (IsShow || !matchPausable || !matchPausable()) return false;
  // An advertisement over the game stops nothing of it, and it is the player's to close.
  return !FullscreenAdvertShowing() && InMatchScreens();
}

void PauseUI::Hold(bool on) {
  if (on) world().time().HoldClock(this);
  else world().time().ReleaseClock(this);
  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) {
    if (on) snd->Pause();
    else snd->Resume();
  }
}

bool PauseUI::Pause() {
  if (!CanPause()) {
    pending_ = !IsShow && InMatchScreens();
    return false;
  }
  pending_ = false;
  log::Info("Pause: the match is paused");
  Hold(true);
  SShow();
  return true;
}

void PauseUI::HHide() {
  if (!IsShow) return;
  PopupUI::HHide();
  Hold(false);
  log::Info("Pause: the match goes on");
}

void PauseUI::ClickResume() {
  if (App::CanClick(&resumeButton_, 0.1f)) HHide();
}

void PauseUI::ClickSettings() {
  if (!App::CanClick(&settingsButton_, 0.1f)) return;
  UIController* ui = UIController::gInstance();
  if (!ui || !ui->ShowPopup(GameUIState::Setting)) log::Warn("Pause: there is no settings pop-up in this scene");
}

void PauseUI::ClickQuit() {
  const UIController* ui = UIController::gInstance();
  if (!ui || !ui->menuUI) return;  // no menu to go back to
  if (!App::CanClick(&quitButton_, 0.1f)) return;
  HHide();
  log::Info("Pause: quit to the menu");
  if (quitToMenu) quitToMenu();
}

void PauseUI::OnFrame() {
  if (pending_) {
    if (!InMatchScreens()) pending_ = false;
    else if (CanPause()) Pause();
  }
  Input* in = Services::Get().input;
  if (!in || !in->Pressed(control_)) return;
  // Start pauses, and resumes from the card itself (not through the settings over it).
  if (!IsShow) {
    Pause();
  } else {
    const SettingsUI* settings = SettingsUI::gInstance();
    if (!(settings && settings->IsShow)) ClickResume();
  }
}

}  // namespace rb
