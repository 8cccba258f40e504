// The game scene with what the shell's screens talk to: an Input the test presses, a silent
// sound device, and a window that only remembers what it was asked (full screen, pacing).
#pragma once

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/runtime/WindowControl.h"
#include "engine/ui/Popup.h"
#include "match/MatchSceneFixture.h"
#include "ui/PauseUI.h"
#include "ui/SettingsScreens.h"
#include "ui/SettingsUI.h"
#include "ui/UIController.h"
#include "support/PlayerPresses.h"

namespace rb::shelltest {

struct FakeWindow : WindowControl {
  bool full = false;
  FramePacing pacing;
  int refresh = 144;
  bool IsFullscreen() const override { return full; }
  void SetFullscreen(bool on) override {
    if (on == full) return;
    full = on;
    onFullscreenChanged.Invoke(on);
  }
  FramePacing framePacing() const override { return pacing; }
  void SetFramePacing(FramePacing p) override { pacing = p; }
  int DisplayRefreshRate() const override { return refresh; }
};

struct Shell : matchtest::MatchScene, testinput::PlayerPresses<Shell> {
  Input input;
  AudioDevice audio;  // silent
  FakeWindow window;

  void SetUp() override {
    MatchScene::SetUp();
    Services::Get().input = &input;
    Services::Get().audio = &audio;
    Services::Get().window = &window;
  }
  void TearDown() override {
    MatchScene::TearDown();
    Services::Get().input = nullptr;
    Services::Get().audio = nullptr;
    Services::Get().window = nullptr;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      input.BeginFrame();
      Frames(1);
    }
  }
  template <typename T = gui::Widget>
  T& Part(gui::Popup& p, const std::string& name) {
    T* w = p.FindAs<T>(name);
    if (!w) ADD_FAILURE() << p.name << " has no " << name;
    return *w;
  }
  // The game scene, with a plain menu screen to go back to (the menu is another screen group's).
  void Open(int level = 1) {
    MatchScene::Open(level);
    if (!Machine().menuUI) Machine().menuUI = &world->CreateObject("Menu").AddComponent<GameUI>();
  }
  SettingsScreensView& View() { return *world->FindObjectOfType<SettingsScreensView>(); }
  UIController& Machine() { return *UIController::gInstance(); }
  SettingsUI& Settings() { return *SettingsUI::gInstance(); }
  PauseUI& Pause() { return *PauseUI::gInstance(); }
  // The scene over the menu, the settings open and past their entrance.
  void OpenSettingsOverTheMenu() {
    Open();
    Machine().SwitchState(GameUIState::Menu);
    ASSERT_TRUE(Machine().ShowPopup(GameUIState::Setting));
    Frame(30);
  }
};

}  // namespace rb::shelltest
