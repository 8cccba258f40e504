/*
 * Presents the registry's talents to the talent screen and its learn pop-up, and passes clicks on
 * to the talents and the game manager. The item list is built once and points into the registry;
 * clicking an item hands its talent to the pop-up. Levels and points are not copied here but read
 * again for each state or text, so a learn or a reset shows at the next read.
 */
#include "ui/UITalents.h"

#include "engine/store/PersistentStore.h"
#include "progression/BaseTalent.h"
#include "progression/GameManager.h"
#include "ui/UIController.h"

namespace rb {

UITalentItem::State UITalentItem::GetState() const {
  State s;
  if (!linkTalent) return s;
  s.icon = "talent" + std::to_string(linkTalent->talentID);
  s.levelText = linkTalent->GetLevelText();
  s.learnable = linkTalent->CanLearn();
  // Level 0 is the first learned level; anything below it means not learned.
  s.learned = linkTalent->PrefTalentLevel() >= 0;
  return s;
}

// ---------------------------------------------------------------- the learn pop-up

UITalentLearnPopup::State UITalentLearnPopup::GetState() const {
  State s;
  if (!talent) return s;
  const int level = talent->PrefTalentLevel();
  s.name = talent->GetTalentName();
  s.levelText = talent->GetLevelText();
  s.description = talent->GetTalentDescription(level);
  s.showLearnControls = talent->CanLearn();
  if (!s.showLearnControls) s.requireText = talent->GetRequireText();
  // Levels count from 0, so a talent with 5 levels is full at 4.
  s.maxLevel = level >= talent->talentMaxLevel() - 1;
  s.canLearn = s.showLearnControls && talent->CanUpgrade();
  s.canReset = level >= 0;
  return s;
}

void UITalentLearnPopup::SShow(BaseTalent& t) {
  // Set before the base shows the pop-up, so it never opens on the talent of the click before.
  talent = &t;
  PopupUI::SShow();
}

void UITalentLearnPopup::ClickLearn() {
  // The button members carry no state; only their addresses are used, to tell the click guard
  // which button it is.
  if (!talent || !IsShow || !App::CanClick(&learnButton_, 0.1f)) return;
  const GameManager* gm = GameManager::gInstance();
  if (!gm || gm->TalentPointLeft() <= 0 || !talent->CanLearn()) return;
  talent->UpgradeTalent();
}

void UITalentLearnPopup::ClickReset() {
  if (!talent || !IsShow || !App::CanClick(&resetButton_, 0.1f)) return;
  // Must be declared before the reset, so the batch is open while the levels are written.
  PersistentStore::Batch one;  // the talent and its dependants together
  talent->ResetTalent();
}

// ---------------------------------------------------------------- the screen

UITalents* UITalents::gInstance() {
  UIController* ui = UIController::gInstance();
  // Null too when the controller's slot is empty or holds another type of screen.
  return ui ? dynamic_cast<UITalents*>(ui->uiTalents) : nullptr;
}

void UITalents::BuildItems() {
  GameManager* gm = GameManager::gInstance();
  // The flag is set only once a manager exists, so a call that comes too early can be repeated
  // later.
  if (!gm || built_) return;
  built_ = true;
  for (const auto& t : gm->talents) {
    if (t) items.push_back({t.get()});
  }
}

void UITalents::SShow() {
  BuildItems();
  GameUI::SShow();
}

void UITalents::HHide() {
  if (!IsShow) return;
  // The learn pop-up goes first, so it does not outlast the screen it was opened from.
  if (UITalentLearnPopup* p = UITalentLearnPopup::gInstance()) p->HHide();
  GameUI::HHide();
}

void UITalents::ClickBack() {
  if (!App::CanClick(this, 0.1f)) return;
  service::ShowInterstitial("close_talent", [] { screens::SwitchState(GameUIState::Menu); });
}

void UITalents::ClickItem(int index) {
  BuildItems();
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  UITalentItem& item = items[static_cast<size_t>(index)];
  if (!item.linkTalent || !App::CanClick(&item, 0.1f)) return;
  if (UITalentLearnPopup* p = UITalentLearnPopup::gInstance()) p->SShow(*item.linkTalent);
}

void UITalents::ClickResetAll() {
  GameManager* gm = GameManager::gInstance();
  if (!gm || !App::CanClick(&resetAllButton_, 0.1f)) return;
  PersistentStore::Batch one;
  gm->ResetAllTalent();
}

std::string UITalents::SpentText() const {
  const GameManager* gm = GameManager::gInstance();
  if (!gm) return "Talents: 0/0";
  return "Talents: " + std::to_string(gm->CurrentTalentLevel()) + "/" + std::to_string(gm->AllTalentLevel);
}

std::string UITalents::PointsText() const {
  const GameManager* gm = GameManager::gInstance();
  return pointsPrefix + std::to_string(gm ? gm->TalentPointLeft() : 0);
}

}  // namespace rb
