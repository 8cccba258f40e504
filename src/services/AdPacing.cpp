/*
 * Decides when advertisements may interrupt the player and passes the permitted requests to the
 * network adapter. An interstitial request goes through the gates first, and its callbacks are
 * wrapped so that an adapter answering twice or out of order still meets the caller's promises.
 * Completed advertisements write back the timers and the play count that the next gate check
 * reads. A coroutine that runs for the whole session feeds idle requests into the same path, while
 * per-frame touch input keeps pushing its deadline back.
 */
#include "services/AdPacing.h"

#include <memory>

#include "core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/store/PersistentStore.h"
#include "services/AdsAdapter.h"
#include "services/GameFacts.h"
#include "services/GatewayLog.h"

namespace rb {

using gatewaylog::Debug_Log;

// ---- the gates ----

bool AdPacing::CheckTimeShowInter() {
  // The threshold comes from one of two settings, depending on whether the configuration still
  // counts this as the first time. The comparison is inclusive: with a threshold of 60 and the
  // last advertisement at 40, the gate opens at game time 100.
  const bool first = config_.FirstTime();
  const float threshold = first ? config_.TimeInterstitialSpam() : config_.TimeInterstitial();
  if (first) Debug_Log(fmt::format("Time Inter 0: {} | {} | {}", threshold, GameTime(), lastTimeShowAd));
  else Debug_Log(fmt::format("Time Inter 1: {} | {} | {}", threshold, GameTime(), lastTimeShowAd));
  return threshold <= GameTime() - lastTimeShowAd;
}

int AdPacing::currentLevel() const {
  Debug_Log("currentLevel read: keep it in step with the game's level!");
  return GameFacts::Get().CurrentLevel();
}

void AdPacing::SetCurrentLevel(int level) { PersistentStore::Current().SetInt("currentLevel", level < 2 ? 1 : level); }

bool AdPacing::CheckLevelShowAds(int level) { return currentLevel() >= level; }
bool AdPacing::CheckShowInterByLevel() { return CheckLevelShowAds(config_.LevelAllowInter()); }
bool AdPacing::CheckShowInterBySession() {
  return PersistentStore::Current().GetInt("Amount_Open", 0) >= config_.SessionAllowInter();
}
// PlayCount returns to 0 when an interstitial completes, so this gate measures matches since then,
// not matches overall.
bool AdPacing::CheckCountShowInter() { return PlayCount >= config_.TotalLevelPlayToShowInter(); }

// ---- interstitial and rewarded ----

void AdPacing::ShowInterstitial(const std::string& placement, Callback onClosed, Callback onDone,
                                bool alwaysShowInterstitials) {
  // Whatever the adapter does, the caller hears onClosed once, and onDone at most once.
  auto closedOnce = std::make_shared<bool>(false);
  Callback closed = [closedOnce, onClosed = std::move(onClosed)] {
    if (*closedOnce) return;
    *closedOnce = true;
    if (onClosed) onClosed();
  };
  auto doneOnce = std::make_shared<bool>(false);
  // The adapter may keep these callbacks longer than this object lives. The captured raw `this` is
  // therefore touched only after the weak pointer proves it is still there.
  std::weak_ptr<int> alive = hooks_.alive;
  Callback done = [this, alive, doneOnce, closedOnce, onDone = std::move(onDone)] {
    // A done arriving after closed is dropped, because onDone is promised before onClosed.
    if (*doneOnce || *closedOnce) return;
    *doneOnce = true;
    // The caller's code needs nothing from this object, so it runs before the lifetime check; the
    // check comes after it because onDone itself may tear things down.
    if (onDone) onDone();
    if (!alive.lock()) return;
    PlayCount = 0;
    FirstInterSuccess = true;
    lastTimeShowAd = lastTimeShowAdIngame = GameTime();
  };

  if (!config_.FirstTime()) {
    // Passing either the level or the session gate is enough. alwaysShowInterstitials does not
    // skip this pair, only the clock and play-count test below.
    if (!CheckShowInterByLevel() && !CheckShowInterBySession()) {
      closed();
      return;
    }
    if (!alwaysShowInterstitials && !CheckTimeShowInter() && !CheckCountShowInter()) {
      closed();
      return;
    }
  } else if (FirstInterSuccess && !alwaysShowInterstitials && !CheckTimeShowInter()) {
    closed();  // the first interstitial of a run is never held back by the clock
    return;
  }
  // Availability is tested last, so a request that passed the gates with nothing loaded still ends
  // in closed() and leaves the timers and PlayCount as they were.
  if (IsInterReady()) Ads()->ShowInterstitial(placement, closed, done, false);
  else closed();
}

bool AdPacing::IsInterReady() const { return Ads() && Ads()->IsInterstitialAvailable(); }
bool AdPacing::IsRewardReady() const { return Ads() && Ads()->IsRewardedAvailable(); }

namespace {
// The callback is taken by value because the coroutine outlives the call that started it; a
// reference would dangle after the first co_await.
Routine RaiseAfterFrames(int frames, AdPacing::Callback cb) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  if (cb) cb();
}
}  // namespace

void AdPacing::ShowRewarded(const std::string& placement, Callback onRewarded, Callback onFailed) {
  log::Error("=====Rewarded Show success!=====");
  if (!IsRewardReady()) {
    if (onFailed) onFailed();
    else GameFacts::Get().ShowToast("Rewarded Ad Not Ready!");
    return;
  }
  // Read when the video is requested, so a change of FirstTime() while it plays does not alter the
  // outcome.
  const bool restartsClock = !config_.FirstTime();  // a paid-out video counts as an interstitial
  std::weak_ptr<int> alive = hooks_.alive;
  // Guards against an adapter reporting the same reward twice, which would pay the player twice.
  auto paidOnce = std::make_shared<bool>(false);
  Callback rewarded = [this, alive, paidOnce, restartsClock, onRewarded = std::move(onRewarded)] {
    if (*paidOnce || !alive.lock()) return;
    *paidOnce = true;
    hooks_.startRoutine(RaiseAfterFrames(3, [this, alive, restartsClock, onRewarded] {
      if (onRewarded) onRewarded();
      // Checked again because three frames have passed and onRewarded has just run; either could
      // have ended this object.
      if (restartsClock && alive.lock()) lastTimeShowAd = GameTime();
    }));
  };
  Ads()->ShowRewarded(placement, rewarded, std::move(onFailed));
}

void AdPacing::ShowNativeInter() { log::Info("ShowNativeInter: native interstitials are not handled yet"); }

// ---- idle interstitial ----

void AdPacing::OnFrame() {
  if (Input* in = Services::Get().input) {
    for (const Pointer& p : in->Pointers()) {
      if (p.down) {
        lastTimeShowAdIngame = GameTime();
        break;
      }
    }
  }
}

Routine AdPacing::IdleInterstitial() {
  PersistentStore::Current().SetInt("IsDeviceTest", 1);
  co_await WaitUntil([this] { return hooks_.GameLoaded(); });
  // Both clocks start once loading is over, so loading time counts neither as idling nor towards
  // the interstitial interval.
  lastTimeShowAd = lastTimeShowAdIngame = GameTime();
  for (;;) {
    co_await WaitRealSeconds(1);  // real time: the check goes on in slow motion and while frozen
    // A request that is held back or finds nothing loaded leaves the idle stamp alone, so it is
    // tried again a second later until a touch or a completed interstitial moves the stamp.
    if (config_.CanShowInterIngame() && config_.TimeShowInterIngame() <= GameTime() - lastTimeShowAdIngame) {
      std::weak_ptr<int> alive = hooks_.alive;
      ShowInterstitial("inter_ingame", {}, [this, alive] {
        if (alive.lock()) lastTimeShowAdIngame = GameTime();
      }, true);
    }
  }
}

// ---- back to the game ----

void AdPacing::OnApplicationPause(bool pause) {
  if (pause || !Ads()) return;
  if (Ads()->IsInitialized() && hooks_.GameLoaded() && config_.CanShowAOA() && !ShouldSkipAppOpenAd &&
      Ads()->IsAppOpenAvailable()) {
    Ads()->ShowAppOpen("backtogame_aoa", {});
  }
  // The skip flag covers one return to the game. It survives this call while a full-screen
  // advertisement is still up, so the return that follows its closing is covered too.
  if (!Ads()->IsFullscreenShowing()) ShouldSkipAppOpenAd = false;
}

}  // namespace rb
