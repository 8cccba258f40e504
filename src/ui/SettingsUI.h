// The settings pop-up as logic (state Setting; the menu's and the match's settings buttons
// open it through UIController::ShowPopup): the music and sound volumes (SetVolume), the
// on/off settings (vibration, the fight behind the menu, the floating damage numbers, full
// screen), the frame cap and the on-screen running controls. Every change is stored at once
// and applied at once; the drawing (SettingsScreensView) only calls these operations.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "ui/GameUI.h"
#include "ui/PlayerSettings.h"

namespace rb {

class SetVolume;

class SettingsUI : public PopupUI<SettingsUI> {
 public:
  SettingsUI() { popupState = GameUIState::Setting; }

  // The two volume sliders' logic, made with the pop-up (children "MusicVolume", "SoundVolume").
  SetVolume* music = nullptr;
  SetVolume* sound = nullptr;

  // A slider moved (0..1; clamped to [0.0001, 1], 20 × log10 dB, stored).
  void SetMusicLevel(float sliderValue);
  void SetSoundLevel(float sliderValue);
  // An on/off setting's toggle pressed: past the click guard, the setting flips and is stored.
  void ClickToggle(std::string_view key);
  // What a toggle shows: the setting, except full screen, which is what the window is (a run
  // started with --fullscreen is full screen whatever the setting says).
  static bool IsOn(std::string_view key);
  void ClickFrameCap(playersettings::FrameCap cap);
  void ClickControls(GameControls::MoveStyle style);
  // Done, or Escape / the pad's B: past the click guard, the pop-up closes.
  void ClickClose();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void ApplyFullscreen();
  // The click guard's token of one control (a setting's key, "FrameCap", ...).
  const void* Guard(std::string_view control);
  std::map<std::string, char, std::less<>> guards_;
  EventSubscription<const std::string&> settingChanged_;
  uint64_t windowListener_ = 0;
};

}  // namespace rb
