/*
 * Runs the screen that raises character parameters, with at most one row open at a time. The rows
 * are built once and point into the registry, and openRow is the one piece of state that decides
 * which parameter both upgrade buttons act on. The coin path leaves price and payment to the
 * purchase code and only answers its result; the video path raises the level from a callback.
 */
#include "ui/UIUpgradeCharacterParameter.h"

#include "core/Log.h"
#include "progression/BaseCharacterParameter.h"
#include "progression/GameManager.h"
#include "progression/Purchases.h"
#include "progression/StoredNumbers.h"
#include "ui/CoinCounter.h"
#include "ui/RewardedVideo.h"
#include "ui/SpendSounds.h"
#include "ui/UIController.h"

namespace rb {

UICharacterParameterItem::State UICharacterParameterItem::GetState() const {
  State s;
  const BaseCharacterParameter* p = linkParameter;
  if (!p) return s;
  const int level = p->PrefLevel();
  s.name = p->GetName();
  s.icon = "character-parameter" + std::to_string(p->upgradeID);
  s.value = p->GetStringBaseValue(level);
  s.maxLevel = level >= stored::kMaxParameterLevel;
  // At the last level the value is shown alone, so no value past the end is asked for.
  s.valueToNext = s.maxLevel ? s.value : s.value + "→[00FF00]" + p->GetStringBaseValue(level + 1);
  s.levelText = "Level " + std::to_string(level + 1);
  s.description = p->GetDescription(level);
  // Filled at the last level as well, so a reader has to look at maxLevel before offering it.
  s.price = BaseCharacterParameter::GetUpgradeRequire(level);
  return s;
}

UIUpgradeCharacterParameter* UIUpgradeCharacterParameter::gInstance() {
  UIController* ui = UIController::gInstance();
  return ui ? dynamic_cast<UIUpgradeCharacterParameter*>(ui->uiUpgradeCharacterParameter) : nullptr;
}

void UIUpgradeCharacterParameter::BuildRows() {
  GameManager* gm = GameManager::gInstance();
  // Without a manager nothing is marked as built, and a later show tries again.
  if (!gm || built_) return;
  built_ = true;
  // One row for each of the first eight parameters: one per kind is what the game has.
  for (const auto& p : gm->upgradeCharacters) {
    // Counts rows made, not entries seen, so a null entry does not use up one of the eight.
    if (static_cast<int>(items.size()) == kRows) break;
    if (p) items.push_back({p.get()});
  }
  if (static_cast<int>(items.size()) < kRows) {
    log::Warn("upgrade: the registry has {} character parameters for the screen's {} rows", items.size(), kRows);
  }
}

void UIUpgradeCharacterParameter::SShow() {
  // A repeated call while the screen is up must not close the row the player has open.
  if (IsShow) return;
  BuildRows();
  openRow = -1;
  GameUI::SShow();
}

void UIUpgradeCharacterParameter::ClickBack() {
  if (!App::CanClick(this, 0.1f)) return;
  service::ShowInterstitial("close_upgrade", [] { screens::SwitchState(GameUIState::Menu); });
}

void UIUpgradeCharacterParameter::ClickRow(int index) {
  // A click on the open row does nothing; closing it is left to Cancel.
  if (index < 0 || index >= static_cast<int>(items.size()) || index == openRow) return;
  if (!App::CanClick(&items[static_cast<size_t>(index)], 0.1f)) return;
  openRow = index;
}

void UIUpgradeCharacterParameter::ClickCancel() {
  if (openRow < 0 || !App::CanClick(&cancelButton_, 0.1f)) return;
  openRow = -1;
}

BaseCharacterParameter* UIUpgradeCharacterParameter::OpenParameter() const {
  if (openRow < 0 || openRow >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<size_t>(openRow)].linkParameter;
}

void UIUpgradeCharacterParameter::ClickUpgrade() {
  BaseCharacterParameter* p = OpenParameter();
  if (!p || !App::CanClick(&upgradeButton_, 0.1f)) return;
  // Only the feedback is chosen here; results other than these two pass without any.
  switch (purchase::UpgradeParameter(*p)) {
    case purchase::Result::NotEnoughCoins: CoinCounter::NotEnough(); break;
    case purchase::Result::Done: screens::SpentCoins(); break;
    default: break;
  }
}

void UIUpgradeCharacterParameter::ClickUpgradeVideo() {
  BaseCharacterParameter* p = OpenParameter();
  // The level is checked before the video starts, so nobody watches one for a parameter that is
  // already full.
  if (!p || p->PrefLevel() >= stored::kMaxParameterLevel || !App::CanClick(&videoButton_, 0.1f)) return;
  // The event is logged for a watched video (the level cannot be past its last: checked above).
  rewarded::Show({"ingame_", "rewarded_upgrade_parameter",
                  [p] {
                    // The callback holds the parameter itself rather than openRow, so the level
                    // goes to the row chosen at the click even if it was closed since. The
                    // parameter must outlive the video.
                    if (p->Upgrade()) screens::SpentVideo();
                  },
                  {}});
}

}  // namespace rb
