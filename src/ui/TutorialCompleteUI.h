// The end of the tutorial: the stored flag that says it has been played, and the pop-up that
// pays its reward (1000 coins and the first weapon) and leads to the menu.
#pragma once

#include <cstdint>
#include <functional>

#include "core/Event.h"
#include "ui/GameUI.h"

namespace rb {

namespace tutorial {
// 1 once the tutorial has been completed or skipped; the loading scene sends a profile
// without it to the tutorial.
inline constexpr const char* kPlayedKey = "IsPlayTutorial";
// True when the stored value is 1.
bool IsPlayTutorial();
void MarkPlayed();
}  // namespace tutorial

class TutorialCompleteUI : public PopupUI<TutorialCompleteUI> {
 public:
  static constexpr int64_t kRewardCoins = 1000;
  static constexpr int kRewardWeaponId = 0;

  // Kept for screens that want to hear of the completion; no operation raises it.
  Event<> onCompleteTutorial;
  // Set by the tutorial scene: loads the menu.
  std::function<void()> loadMenu;

  // Shows the pop-up and pays the reward.
  void SShow() override;
  // Behind a 0.1 s click guard: the menu.
  void ClickMenu();
  // The reward, paid at most once: when the pop-up shows, or when the tutorial closes
  // after it was completed but before the pop-up could show (the game quit in between).
  void PayReward();
  bool rewardPaid() const { return paid_; }

 private:
  bool paid_ = false;
};

}  // namespace rb
