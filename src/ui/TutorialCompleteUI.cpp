/*
 * Shows the tutorial's closing pop-up, pays its reward on the first showing and leaves for the
 * menu through the loadMenu callback. The played mark is separate: nothing here calls MarkPlayed.
 */
#include "ui/TutorialCompleteUI.h"

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"

namespace rb {

namespace tutorial {
bool IsPlayTutorial() { return PersistentStore::Current().GetInt(kPlayedKey, 0) == 1; }
void MarkPlayed() { PersistentStore::Current().SetInt(kPlayedKey, 1); }
}  // namespace tutorial

void TutorialCompleteUI::SShow() {
  if (IsShow) return;
  PopupUI::SShow();
  log::Info("Show Complete");
  PayReward();
}

void TutorialCompleteUI::PayReward() {
  // paid_ lasts as long as this object, so closing and showing the pop-up again pays nothing more.
  if (paid_) return;
  paid_ = true;
  UserData::AddCoin(kRewardCoins);
  GameManager* gm = GameManager::gInstance();
  if (gm && gm->GetWeaponPrefab(kRewardWeaponId)) gm->UnlockWeapon(kRewardWeaponId);
  log::Info("Tutorial reward: {} coins, weapon {}", kRewardCoins, kRewardWeaponId);
}

void TutorialCompleteUI::ClickMenu() {
  if (!IsShow || !App::CanClick(this, 0.1f)) return;
  HHide();
  if (loadMenu) loadMenu();
  else log::Error("The tutorial has no way to the menu");
}

}  // namespace rb
