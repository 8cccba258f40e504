/*
 * Turns the presses and slider moves of the settings pop-up into stored settings, and keeps the
 * full screen setting and the window in step in both directions. Toggles, frame caps and control
 * styles pass a click guard of their own; slider levels go straight to the two SetVolume children
 * made in OnCreate. OnStart attaches the listeners and OnDestroyed takes them off.
 */
#include "ui/SettingsUI.h"

#include "engine/runtime/Services.h"
#include "engine/runtime/WindowControl.h"
#include "engine/scene/World.h"
#include "progression/UserData.h"
#include "ui/SetVolume.h"
#include "ui/SoundAndMusicController.h"

namespace rb {

void SettingsUI::OnCreate() {
  PopupUI::OnCreate();
  // One key names the child object, the mixer parameter and the stored value.
  auto slider = [this](std::string_view key, float def) {
    auto& v = world().CreateObject(std::string(key), &transform()).AddComponent<SetVolume>();
    v.mixerParameterName = std::string(key);
    v.defaultValue = def;
    return &v;
  };
  music = slider(SoundAndMusicController::kMusicVolume, SoundAndMusicController::kDefaultMusicVolume);
  sound = slider(SoundAndMusicController::kSoundVolume, SoundAndMusicController::kDefaultSoundVolume);
}

void SettingsUI::OnStart() {
  // Full screen follows its setting, whoever changed it; Alt+Enter and F11 change the window,
  // and the setting follows that.
  settingChanged_ = EventSubscription<const std::string&>(UserData::onChangeParameterBool, [this](const std::string& key) {
    if (key == playersettings::kFullscreen) ApplyFullscreen();
  });
  if (WindowControl* w = Services::Get().window) {
    windowListener_ = w->onFullscreenChanged.Add([](bool on) {
      // Writing only on a difference ends the circle: a setting that changed the window finds the
      // two equal here.
      if (UserData::Is(playersettings::kFullscreen) != on) playersettings::SetFullscreen(on);
    });
  }
}

void SettingsUI::OnDestroyed() {
  settingChanged_.Reset();
  // Zero means no listener was added, as when there was no window at the start.
  if (WindowControl* w = Services::Get().window; w && windowListener_) w->onFullscreenChanged.Remove(windowListener_);
  windowListener_ = 0;
}

void SettingsUI::ApplyFullscreen() {
  if (WindowControl* w = Services::Get().window) w->SetFullscreen(UserData::Is(playersettings::kFullscreen));
}

void SettingsUI::SetMusicLevel(float v) {
  if (music) music->SetLevel(v);
}

void SettingsUI::SetSoundLevel(float v) {
  if (sound) sound->SetLevel(v);
}

const void* SettingsUI::Guard(std::string_view control) {
  auto it = guards_.find(control);
  // A map's entries keep their address as others are added, so each control keeps one token; the
  // char's value is not used.
  if (it == guards_.end()) it = guards_.emplace(std::string(control), 0).first;
  return &it->second;
}

bool SettingsUI::IsOn(std::string_view key) {
  WindowControl* w = Services::Get().window;
  if (w && key == playersettings::kFullscreen) return w->IsFullscreen();
  return UserData::Is(key);
}

void SettingsUI::ClickToggle(std::string_view key) {
  if (!App::CanClick(Guard(key), 0.1f)) return;
  // For full screen the flip starts from the window, not the stored setting: a full screen window
  // stores 0.
  UserData::Set(key, IsOn(key) ? 0 : 1);
}

void SettingsUI::ClickFrameCap(playersettings::FrameCap cap) {
  // The whole row shares one token, so pressing 30 and then 60 within the delay counts as one
  // control.
  if (App::CanClick(Guard(playersettings::kFrameCapKey), 0.1f)) playersettings::SetFrameCap(cap);
}

void SettingsUI::ClickControls(GameControls::MoveStyle style) {
  if (App::CanClick(Guard(playersettings::kControlStyleKey), 0.1f)) playersettings::SetMoveStyle(style);
}

void SettingsUI::ClickClose() {
  if (App::CanClick(this, 0.1f)) HHide();
}

}  // namespace rb
