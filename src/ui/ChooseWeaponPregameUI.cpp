// The weapon choice before a match: "No weapon", every owned weapon (a weapon bought or
// won later joins at once), and on each showing up to three weapons the player does not
// own, lent for one match at a high level in exchange for a video.
#include <algorithm>

#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "services/BridgeController.h"
#include "ui/MatchScreens.h"
#include "ui/RewardedVideo.h"

namespace rb {

namespace {

const WeaponEntry* Weapon(int id) {
  const GameManager* gm = GameManager::gInstance();
  return gm ? gm->GetWeaponPrefab(id) : nullptr;
}

// "weapon007" and "zFreeTrialWeapon007": the catalogue position in three digits, so the
// owned weapons come in catalogue order after "No Weapon" and the trials after them all.
std::string SortName(int weaponId, bool trial) {
  const GameManager* gm = GameManager::gInstance();
  const WeaponEntry* w = Weapon(weaponId);
  const int position = gm && w ? gm->GetIndexOfWeapon(w) : 999;
  // Clamping to 0..999 gives one to three characters, so the padding count below cannot wrap under
  // zero. A weapon with no position gets 999 and sorts last in its group.
  std::string digits = std::to_string(std::clamp(position, 0, 999));
  digits.insert(0, 3 - digits.size(), '0');
  return (trial ? "zFreeTrialWeapon" : "weapon") + digits;
}

}  // namespace

void ChooseWeaponPregameUI::OnCreate() {
  PopupUI::OnCreate();
  // The capital N sorts before the small w and z of the other names, which keeps this entry first.
  // Its id of -1 is what the text and sprite methods test for.
  items_.push_back({-1, false, -1, "No Weapon"});
  if (GameManager* gm = GameManager::gInstance()) {
    for (WeaponEntry* w : gm->GetOwnerWeaponList()) AddOwned(w->property.id);
  }
  Sort();
  // AddOwned appends at the end, so the list is sorted again after each unlock.
  unlocks_ = EventSubscription<int>(UserData::onUnlockWeapon, [this](int id) {
    AddOwned(id);
    Sort();
  });
}

// The trial row has to go first: the check below compares ids alone and would take a trial of the
// same weapon for an owned row. Adding a listed id again changes nothing. The caller must call
// Sort afterwards, which also raises version_.
void ChooseWeaponPregameUI::AddOwned(int weaponId) {
  // A weapon now owned is no longer lent.
  std::erase_if(items_, [weaponId](const ChooseWeaponItemUI& i) { return i.isFreeTrialWeapon && i.linkWeapon == weaponId; });
  const bool listed = std::any_of(items_.begin(), items_.end(),
                                  [weaponId](const ChooseWeaponItemUI& i) { return i.linkWeapon == weaponId; });
  if (listed || !Weapon(weaponId)) return;
  items_.push_back({weaponId, false, -1, SortName(weaponId, false)});
}

// Appends without removing earlier trials, so SShow calls RemoveTrials before it and Sort after
// it.
void ChooseWeaponPregameUI::AddTrials() {
  GameManager* gm = GameManager::gInstance();
  if (!gm) return;
  auto offers = gm->GetRandomNotOwnerWeaponList(kTrialCount);
  if (!offers) return;  // every weapon is owned
  for (WeaponEntry* w : *offers) {
    const int level = Random::Global().Range(kTrialLevelMin, kTrialLevelMax + 1);
    items_.push_back({w->property.id, true, level, SortName(w->property.id, true)});
  }
}

void ChooseWeaponPregameUI::RemoveTrials() {
  std::erase_if(items_, [](const ChooseWeaponItemUI& i) { return i.isFreeTrialWeapon; });
  ++version_;
}

// The sort is stable, so rows with equal names, such as two weapons at 999, keep the order they
// were added in.
void ChooseWeaponPregameUI::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const ChooseWeaponItemUI& a, const ChooseWeaponItemUI& b) { return a.sortName < b.sortName; });
  ++version_;
}

// The callback is stored before SShow checks IsShow. Called while the screen is up, this replaces
// the waiting callback and changes nothing else.
void ChooseWeaponPregameUI::SShow(std::function<void()> onHide) {
  onHide_ = std::move(onHide);
  SShow();
}

void ChooseWeaponPregameUI::SShow() {
  if (IsShow) return;
  // Cleared on opening and not in HHide, so the lent weapon and its level can still be read after
  // the screen has closed.
  trialWeaponID = trialWeaponLevel = -1;
  videoShowing = false;
  RemoveTrials();
  AddTrials();
  Sort();
  PopupUI::SShow();
}

void ChooseWeaponPregameUI::HHide() {
  if (!IsShow) return;
  PopupUI::HHide();
  RemoveTrials();
  // Moved out and cleared before the call, so a callback that opens the screen again can store a
  // new one without it being wiped here.
  auto cb = std::move(onHide_);
  onHide_ = nullptr;
  if (cb) cb();
}

// A trial row never counts as equipped, even if its id matches the profile's.
bool ChooseWeaponPregameUI::IsEquipped(const ChooseWeaponItemUI& item) {
  return !item.isFreeTrialWeapon && item.linkWeapon == UserData::EquippingWeaponID();
}

std::string ChooseWeaponPregameUI::LevelText(const ChooseWeaponItemUI& item) {
  if (item.linkWeapon < 0) return {};
  // Levels are counted from 0 inside and from 1 on screen: a trial level of 4 reads "Lvl 5".
  if (item.isFreeTrialWeapon) return "Lvl " + std::to_string(item.trialWeaponLevel + 1);
  const WeaponEntry* w = Weapon(item.linkWeapon);
  // A negative stored level, or a weapon that is not found, counts as 0 and reads "Lvl 1".
  return "Lvl " + std::to_string((w ? std::max(0, w->property.PrefGetLevelWeapon()) : 0) + 1);
}

std::string ChooseWeaponPregameUI::NameOf(const ChooseWeaponItemUI& item) {
  if (item.linkWeapon < 0) return "No weapon";
  const WeaponEntry* w = Weapon(item.linkWeapon);
  return w ? w->property.weaponName : "?";
}

// Each step down to body.sprite is checked for presence and type, so a definition without a usable
// sprite name falls back to "noweapon".
std::string ChooseWeaponPregameUI::SpriteOf(const ChooseWeaponItemUI& item) {
  const WeaponEntry* w = item.linkWeapon < 0 ? nullptr : Weapon(item.linkWeapon);
  if (!w) return "noweapon";
  const nlohmann::json* body = w->definition.contains("body") ? &w->definition["body"] : nullptr;
  if (body && body->is_object() && body->contains("sprite") && (*body)["sprite"].is_string()) {
    return (*body)["sprite"].get<std::string>();
  }
  return "noweapon";
}

void ChooseWeaponPregameUI::ClickItem(int weaponId, bool trial) {
  if (!IsShow || videoShowing) return;
  auto it = std::find_if(items_.begin(), items_.end(), [&](const ChooseWeaponItemUI& i) {
    return i.linkWeapon == weaponId && i.isFreeTrialWeapon == trial;
  });
  if (it == items_.end()) return;
  // A copy, because the video's callback runs later and RemoveTrials or AddOwned may have erased
  // the row by then.
  const ChooseWeaponItemUI item = *it;
  if (!item.isFreeTrialWeapon) {
    // The lock is on the list and not on the row, so a press on a second weapon within 0.2 s is
    // refused too. A sceneGuard, when set, takes the place of this lock.
    const bool pass = sceneGuard ? sceneGuard(&items_) : App::CanClick(&items_, 0.2f);
    if (pass) UserData::SetEquippingWeaponID(item.linkWeapon);
    return;
  }
  // Set before Show, so that a callback run at once can clear it. While it is true, ClickItem and
  // ClickFight both ignore presses.
  videoShowing = true;
  Ref<ChooseWeaponPregameUI> self(this);
  rewarded::Show({"rewarded_trial_weapon_", "rewarded_trial_weapon",
                  [self, item] {
                    ChooseWeaponPregameUI* me = self.Get();
                    // A reward that comes after the screen has closed selects nothing and starts
                    // no fight.
                    if (!me || !me->IsShow) return;
                    // The weapon and level are set before Fight, because Fight hides the screen
                    // and runs the onHide callback, which may read them.
                    me->trialWeaponID = item.linkWeapon;
                    me->trialWeaponLevel = item.trialWeaponLevel;
                    me->Fight();
                  },
                  [self] {
                    if (ChooseWeaponPregameUI* me = self.Get()) me->videoShowing = false;
                  }});
}

void ChooseWeaponPregameUI::ClickFight() {
  if (!IsShow || videoShowing) return;
  // This lock is on the screen itself, apart from the list's lock, so choosing a weapon does not
  // hold up Fight.
  if (!App::CanClick(this, 0.5f)) {
    log::Info("Can't Click!");
    return;
  }
  Fight();
}

void ChooseWeaponPregameUI::Fight() {
  log::Info("OK Fight");
  // Counted before HHide, so the onHide callback already sees the new count.
  if (BridgeController* gateway = BridgeController::gInstance()) ++gateway->pacing.PlayCount;
  HHide();
}

}  // namespace rb
