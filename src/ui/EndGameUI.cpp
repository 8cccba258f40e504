// The end screen's buttons and the pop-ups it may bring up: the rating prompt after a won
// match, the talent reminder after a lost one.
#include <memory>

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "fight/ServiceCalls.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "services/BridgeController.h"
#include "ui/EndGamePopups.h"
#include "ui/MatchScreens.h"
#include "ui/RewardedVideo.h"
#include "ui/UIController.h"

namespace rb {

// Goes through the UIController instead of an instance of its own. The result is null when there
// is no controller, when it has no end screen, or when that screen is of another type, so callers
// must test it.
EndGameUI* EndGameUI::gInstance() {
  UIController* ui = UIController::gInstance();
  return ui ? dynamic_cast<EndGameUI*>(ui->endGameUI) : nullptr;
}

void EndGameUI::SShow() {
  if (IsShow) return;
  // `leaving_` is not cleared when the screen hides, so each showing has to start by letting the
  // buttons work again.
  videoTaken = videoShowing = leaving_ = false;
  // Read before creditRewards runs, so the rating rule sees the level just played even if that
  // callback moves the player on.
  level = UserData::CurrentPlayingLevel();
  GameUI::SShow();
  if (creditRewards) creditRewards(*this);
  if (!preview) OfferPrompts();
}

void EndGameUI::HHide() {
  if (!IsShow) return;
  GameUI::HHide();
  // A preview lasts for one showing; it must be set again before the next SShow.
  preview = false;
}

void EndGameUI::OfferPrompts() {
  // The rating prompt first; the talent reminder unless the coin-earning prompt came up.
  bool coinPrompt = false;
  // The reward is read only after Offer says yes, since Offer is what sets it for this showing.
  if (UIRateGame* rate = UIRateGame::gInstance(); rate && rate->Offer(won, level)) coinPrompt = rate->coinReward > 0;
  if (UITalentRemind* remind = UITalentRemind::gInstance(); remind && !coinPrompt) remind->Offer(won);
}

void EndGameUI::ClickWatchVideo() {
  if (!IsShow || videoTaken || videoShowing || leaving_ || !App::CanClick(&videoTaken, 0.5f)) return;
  videoShowing = true;
  // The callbacks may run after the screen is gone, so they hold a Ref and ask it again instead of
  // keeping `this`.
  Ref<EndGameUI> self(this);
  rewarded::Show({"rewarded_endgame_coin_", "rewarded_endgame_coin",
                  [self] {
                    EndGameUI* me = self.Get();
                    // Checked again when the reward arrives: it is given once per showing, and not
                    // to a screen that has closed meanwhile.
                    if (!me || !me->IsShow || me->videoTaken) return;
                    me->videoTaken = true;
                    if (me->onVideoWatched) me->onVideoWatched(*me);
                  },
                  [self] {
                    if (EndGameUI* me = self.Get()) me->videoShowing = false;
                  }});
}

void EndGameUI::ClickContinue() {
  if (!IsShow || videoShowing || leaving_ || !App::CanClick(&onContinue, 0.5f)) return;
  // Set before the interstitial, so that further clicks on Continue, Home or the video are ignored
  // while it runs.
  leaving_ = true;
  Ref<EndGameUI> self(this);
  service::ShowInterstitial("click_continue", [self] {
    EndGameUI* me = self.Get();
    if (!me || !me->IsShow) return;
    // Hides before onContinue: SShow returns at once while IsShow is true, so a handler that
    // brought the end screen up again would otherwise have no effect.
    me->HHide();
    if (me->onContinue) me->onContinue();
  });
}

void EndGameUI::ClickHome() {
  if (!IsShow || videoShowing || leaving_ || !App::CanClick(&onHome, 0.5f)) return;
  leaving_ = true;
  Ref<EndGameUI> self(this);
  service::ShowInterstitial("click_home", [self] {
    EndGameUI* me = self.Get();
    if (!me || !me->IsShow) return;
    me->HHide();
    // The match's handler runs before the switch, so its work is done when the menu comes up.
    if (me->onHome) me->onHome();
    screens::SwitchState(GameUIState::Menu);
  });
}

// ---- the rating prompt ----

bool UIRateGame::Rated() { return PersistentStore::Current().GetInt(kRatedKey, 0) == 1; }

bool UIRateGame::Offer(bool won, int levelPlayed) {
  // The once-a-run flag is set only after all of these pass, so a lost match or a low level does
  // not use up the showing.
  if (isShowThisSeason || !won || levelPlayed < kFromLevel || Rated()) return false;
  isShowThisSeason = true;
  BridgeController* gateway = BridgeController::gInstance();
  // A negative remote value counts as 0, as does a missing gateway; both give the plain prompt.
  coinReward = gateway ? std::max(0, gateway->config.rate_game_earn_coin()) : 0;
  stars = 3;
  SShow();
  return true;
}

void UIRateGame::ClickStar(int n) {
  if (IsShow && App::CanClick(&stars, 0.1f)) stars = std::clamp(n, 1, 5);
}

void UIRateGame::ClickRate() {
  if (!IsShow || !App::CanClick(this, 0.1f)) return;
  // Has to be read before the key is written below, or no rating would ever count as the first.
  const bool first = !Rated();
  PersistentStore::Current().SetInt(kRatedKey, 1);
  const int coins = coinReward;
  log::Info("Rate game: {} stars", stars);
  // Holds copies of both values, so a late call still pays what this showing offered.
  auto pay = [first, coins] {
    if (first && coins > 0) UserData::AddCoin(coins);
  };
  if (BridgeController* gateway = BridgeController::gInstance()) gateway->community.RateGame(pay);
  else pay();
  HHide();
}

void UIRateGame::ClickLater() {
  if (IsShow && App::CanClick(&coinReward, 0.1f)) HHide();
}

// ---- the talent reminder ----

bool UITalentRemind::Offer(bool won) {
  const GameManager* gm = GameManager::gInstance();
  // Without a GameManager this is 0, and the test below then refuses.
  pointsLeft = gm ? gm->TalentPointLeft() : 0;
  if (isShowThisSeason || won || pointsLeft <= 0) return false;
  isShowThisSeason = true;
  SShow();
  return true;
}

void UITalentRemind::ClickLater() {
  if (!IsShow || !App::CanClick(this, 0.1f)) return;
  Ref<UITalentRemind> self(this);
  // The reminder stays up until the interstitial calls back, and only then hides.
  service::ShowInterstitial("close_talent_remind", [self] {
    if (UITalentRemind* me = self.Get()) me->HHide();
  });
}

void UITalentRemind::ClickUpgradeNow() {
  if (!IsShow || !App::CanClick(&pointsLeft, 0.1f)) return;
  // Both pop-up and end screen close before the match is removed, and the talents open last. The
  // end screen is hidden directly, so neither its onContinue nor its onHome runs.
  HHide();
  if (EndGameUI* end = EndGameUI::gInstance()) end->HHide();
  if (onUpgradeNow) onUpgradeNow();
  screens::SwitchState(GameUIState::Talents);
}

}  // namespace rb
