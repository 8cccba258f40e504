/*
 * Turns game events into short notice texts, queues them and shows them one at a time. The
 * handlers subscribed on enable only append to the queue; the step after the frame takes the texts
 * out again and moves the toast through holding, leaving and idle. NotificationView keeps no
 * timing of its own: it compares IsShow with the drawn toast at a refresh and starts the show or
 * hide animation when the two differ.
 */
#include "ui/UINotification.h"

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Screen.h"
#include "progression/AchievementUnlockWeapon.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "progression/WeaponProperty.h"

namespace rb {

std::string UINotification::LevelUpText(int level) { return "Level Up\n[00FF00]" + std::to_string(level); }
std::string UINotification::UnlockWeaponText(const WeaponProperty& w) { return "Unlock weapon\n[00FF00]" + w.weaponName; }
std::string UINotification::WeaponLevelText(const WeaponProperty& w) {
  // The stored level counts from 0, so a stored 2 reads "Level 3".
  return "[00FF00]" + w.weaponName + "\n[FFFFFF]Level " + std::to_string(w.PrefGetLevelWeapon() + 1);
}
std::string UINotification::AchievementText(const AchievementUnlockWeapon& a) { return "[00FF00]" + a.GetDescription(); }

void UINotification::PushNotification(std::string text) { notificationQueue.push_back(std::move(text)); }

void UINotification::OnEnable() {
  // A second enable must not subscribe again, or one event would queue its notice twice.
  if (subscribed_) return;
  subscribed_ = true;
  levelUp_ = EventSubscription<int>(UserData::onLevelUp, [this](int level) { PushNotification(LevelUpText(level)); });
  GameManager* gm = GameManager::gInstance();
  if (!gm) return;
  // The registry's weapons and achievements live for the run, longer than this scene: the
  // subscriptions leave with the component.
  for (WeaponEntry& w : gm->weaponPools) {
    weapons_.emplace_back(w.property.onUnlockWeapon, [this](WeaponProperty& p) { PushNotification(UnlockWeaponText(p)); });
    weapons_.emplace_back(w.property.onLevelChange, [this](WeaponProperty& p) { PushNotification(WeaponLevelText(p)); });
  }
  for (AchievementUnlockWeapon& a : gm->achievementWeapons) {
    achievements_.emplace_back(a.onReward, [this](AchievementUnlockWeapon& r) { PushNotification(AchievementText(r)); });
  }
}

void UINotification::OnAfterFrame() {
  const float dt = world().time().unscaledDeltaTime();
  if (IsShow) {
    hold_ -= dt;
    if (hold_ <= 0) {
      HHide();
      // The exit time starts here and is counted down from the next frame on, since this branch
      // returns.
      leaving_ = leaveTime;
    }
    return;
  }
  if (leaving_ > 0) {
    leaving_ -= dt;
    return;
  }
  // Holding the queue stops only the next toast; one already up still runs out its time.
  if (!canPush || notificationQueue.empty()) return;
  lblText = std::move(notificationQueue.front());
  notificationQueue.pop_front();
  // Chosen after the pop, so only texts behind this one count: of two queued, the first holds 1 s
  // and the second 3 s. A text pushed later does not shorten a hold already running.
  hold_ = notificationQueue.empty() ? longTime : shortTime;
  SShow();
}

// ---- drawing ----

void NotificationView::Build(gui::Root& root) {
  const gui::Theme& t = gui::CurrentTheme();
  toast_ = &root.top().Add<gui::Screen>("toast");
  // Clear of the top of every centred card of the match (they start 125 px down).
  toast_->layout = gui::Layout::At(0.5f, 0, {600, 92});
  toast_->layout.safeArea = true;
  toast_->tweens.push_back(gui::WidgetTween::Position({0, -36}, {0, 0}, t.showTime, gui::kShowGroup));
  toast_->tweens.push_back(gui::WidgetTween::Alpha(0, 1, t.showTime, gui::kShowGroup));
  toast_->tweens.push_back(gui::WidgetTween::Position({0, 0}, {0, -24}, t.hideTime, gui::kHideGroup, Ease::InQuad));
  toast_->tweens.push_back(gui::WidgetTween::Alpha(1, 0, t.hideTime, gui::kHideGroup, Ease::InQuad));
  auto& card = toast_->Add<gui::Panel>("card");
  card.layout = gui::Layout::Fill();
  card.solid = false;  // a notice never stands between a finger and the game
  card.color = t.popupCard;
  label_ = &card.Add<gui::Label>("text");
  label_->layout = gui::Layout::Fill(8);
  label_->bold = true;
  label_->wrap = true;
  toast_->SetShown(false);
}

void NotificationView::Refresh() {
  const UINotification* n = UINotification::gInstance();
  const bool on = n && n->IsShow;
  if (on) label_->text = n->lblText;
  // Over every screen, also one that came up after it.
  if (toast_->visible && toast_->parent()->children().back().get() != toast_) toast_->parent()->BringToFront(toast_);
  // Acts only on a change, so the animation is not started again at every refresh.
  if (on && !toast_->IsShown()) {
    toast_->Show();
  } else if (!on && toast_->IsShown()) {
    toast_->Hide();
  }
}

}  // namespace rb
