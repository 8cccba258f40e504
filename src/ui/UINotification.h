// The toasts: short notices of what the player just got (a level up, a weapon unlocked, a
// weapon's level up, a weapon achievement reached), one at a time at the top of the screen.
// Texts wait in a queue; each stays up 1 second while more wait, the last 3 seconds, and
// the next comes in once the one before has left. Real time, so a paused game still shows
// them; the toasts take no state of the screen machine and no input.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/ui/UiOverlay.h"
#include "ui/GameUI.h"
#include "ui/ScreenHost.h"

namespace rb {

namespace gui {
class Label;
class Screen;
}  // namespace gui

class WeaponProperty;
class AchievementUnlockWeapon;

class UINotification : public PopupUI<UINotification> {
 public:
  std::string lblText;  // the toast on screen
  std::deque<std::string> notificationQueue;
  bool canPush = true;  // false holds the queue
  float shortTime = 1, longTime = 3;
  float leaveTime = 0.2f;  // the toast's exit, before the next may come in

  void PushNotification(std::string text);

  // The texts of the four notices.
  static std::string LevelUpText(int level);
  static std::string UnlockWeaponText(const WeaponProperty& w);
  static std::string WeaponLevelText(const WeaponProperty& w);
  static std::string AchievementText(const AchievementUnlockWeapon& a);

 protected:
  void OnEnable() override;
  void OnAfterFrame() override;

 private:
  bool subscribed_ = false;
  float hold_ = 0, leaving_ = 0;
  EventSubscription<int> levelUp_;
  std::vector<EventSubscription<WeaponProperty&>> weapons_;
  std::vector<EventSubscription<AchievementUnlockWeapon&>> achievements_;
};

// Draws the toast over every other screen.
class NotificationView : public ScreenView {
 public:
  void Refresh() override;
  gui::Screen* toast() const { return toast_; }

 protected:
  void Build(gui::Root& root) override;

 private:
  gui::Screen* toast_ = nullptr;
  gui::Label* label_ = nullptr;
};

}  // namespace rb
