// What the meta game's screens ask of the app shell around them: the click guard, screen
// states, adverts, analytics and re-layouts. The shell fills in what it has; every link
// that is missing has a harmless default, so the game logic also runs headless and in tests.
#pragma once

#include <functional>
#include <string>

namespace rb {

// The screen states the meta game switches to.
enum class MetaScreen { Menu, DailyReward, DailyMission };
// The grids of the missions pop-up.
enum class MissionGrid { Daily, Achievement };

struct ScreenLinks {
  // App.CanClick(button, delay): false refuses the click. Missing: every click counts.
  std::function<bool(const void* button, float delay)> canClick;
  // UIController.SwitchState / BackToLastState.
  std::function<void(MetaScreen)> switchState;
  std::function<void()> backToLastState;
  // A rewarded video for a placement; `onPaid` runs only when it pays out. Missing: no
  // video, nothing is paid.
  std::function<void(const std::string& placement, std::function<void()> onPaid)> showRewarded;
  // An interstitial; `onClosed` runs when it closes, shown or not. Missing: runs at once.
  std::function<void(const std::string& placement, std::function<void()> onClosed)> showInterstitial;
  // An analytics event without parameters.
  std::function<void(const std::string& eventName)> logEvent;
  // Re-lay-out a grid of the missions pop-up after 0.02 s (the scene controller's delay).
  std::function<void(MissionGrid)> relayoutGrid;
  // MenuUI.CheckNoty: the menu re-reads its notification marks.
  std::function<void()> refreshMenuNoty;
  // The background blur behind a pop-up.
  std::function<void(bool on)> setBlur;
  // MenuVisualEffectController.CheckShowMenuVisual(show).
  std::function<void(bool show)> showMenuVisual;

  bool CanClick(const void* button, float delay) const { return !canClick || canClick(button, delay); }
  void SwitchState(MetaScreen s) const { if (switchState) switchState(s); }
  void BackToLastState() const { if (backToLastState) backToLastState(); }
  void ShowRewarded(const std::string& placement, std::function<void()> onPaid) const {
    if (showRewarded) showRewarded(placement, std::move(onPaid));
  }
  void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) const {
    if (showInterstitial) showInterstitial(placement, std::move(onClosed));
    else if (onClosed) onClosed();
  }
  void LogEvent(const std::string& name) const { if (logEvent) logEvent(name); }
  void RelayoutGrid(MissionGrid g) const { if (relayoutGrid) relayoutGrid(g); }
  void RefreshMenuNoty() const { if (refreshMenuNoty) refreshMenuNoty(); }
  void SetBlur(bool on) const { if (setBlur) setBlur(on); }
  void ShowMenuVisual(bool show) const { if (showMenuVisual) showMenuVisual(show); }
};

}  // namespace rb
