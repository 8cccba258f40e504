// The screens of the game as logic: full screens (GameUI) and pop-ups (PopupUI, one single
// instance per kind). Each knows whether it shows and what its buttons do; the drawing
// (src/ui/*Overlay, on the interface toolkit) reads that every frame and plays the
// screen's tweens, so every screen also runs headless, in tests and for the autopilot.
#pragma once

#include "core/Event.h"
#include "core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Singleton.h"
#include "fight/ServiceCalls.h"
#include "ui/App.h"
#include "ui/GameUIState.h"

namespace rb {

enum class StartAction { Show, Hide };

// What full screens and pop-ups share: the shown flag and its log lines.
struct ScreenShowState {
  bool debug = false;  // log every show and hide
  StartAction startAction = StartAction::Hide;
  bool IsShow = false;
  // Raised after the screen shows and after it hides (drawing and tests listen).
  Event<> onShow;
  Event<> onHide;
};

class GameUI : public Component, public ScreenShowState {
 public:
  // Ignored while shown.
  virtual void SShow();
  // Ignored while hidden.
  virtual void HHide();
  // Back (Escape, the pad's B): past the click guard, hides the screen.
  virtual void ClickBack();
  // Hidden at once, without the hide's work (a scene going away).
  void DisablePanel() { IsShow = false; }

 protected:
  void OnCreate() override { IsShow = startAction == StartAction::Show; }
};

template <typename T>
class PopupUI : public Singleton<T>, public ScreenShowState {
 public:
  // The state the pop-up takes in the state machine while it shows; None for pop-ups that
  // take none (notices, toasts). On hiding it gives the machine back its last state.
  GameUIState popupState = GameUIState::None;

  virtual void SShow();
  virtual void HHide();
  // A tap outside the card: past the click guard, an interstitial, then the pop-up hides.
  virtual void ClickMask() {
    if (!App::CanClick(this, 0.1f)) return;
    service::ShowInterstitial(maskPlacement, [this] { HHide(); });
  }
  const char* maskPlacement = "close_popup";
  void DisablePanel() { IsShow = false; }

 protected:
  void OnCreate() override { IsShow = startAction == StartAction::Show; }
};

// The machine's two moves a pop-up makes; defined with the machine.
namespace screens {
void SwitchState(GameUIState s);
void BackToLastState();
}  // namespace screens

template <typename T>
void PopupUI<T>::SShow() {
  if (IsShow) return;
  if (debug) log::Info("Show: {}", this->gameObject().name);
  IsShow = true;
  if (popupState != GameUIState::None) screens::SwitchState(popupState);
  onShow.Invoke();
}

template <typename T>
void PopupUI<T>::HHide() {
  if (!IsShow) return;
  if (debug) log::Info("Hide: {}", this->gameObject().name);
  IsShow = false;
  if (popupState != GameUIState::None) screens::BackToLastState();
  onHide.Invoke();
}

}  // namespace rb
