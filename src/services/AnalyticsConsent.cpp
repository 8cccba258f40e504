/*
 * Keeps the player's answer in the persistent store and turns it into the platform's upload
 * switch, at start and whenever the answer changes. The store is the single source of truth; the
 * manager and platform are looked up on each use and may be absent, in which case the answer is
 * still saved.
 */
#include "services/AnalyticsConsent.h"

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "services/AnalyticsManager.h"
#include "services/BridgeController.h"

namespace rb::consent {

namespace {
AnalyticsManager* Manager() {
  BridgeController* g = BridgeController::gInstance();
  return g ? g->analytics.Get() : nullptr;
}
AnalyticsPlatform* Platform() {
  AnalyticsManager* a = Manager();
  return a ? a->platform.get() : nullptr;
}
}  // namespace

Answer Stored() {
  PersistentStore& store = PersistentStore::Current();
  if (!store.HasKey(kKey)) return Answer::Unanswered;
  // Any stored value other than 1 counts as a refusal.
  return store.GetInt(kKey, 0) == 1 ? Answer::Allowed : Answer::Refused;
}

void ApplyAtStart(AnalyticsPlatform& platform, bool willAsk) {
  const Answer a = Stored();
  const bool send = a == Answer::Allowed || (a == Answer::Unanswered && !willAsk);
  platform.SetUploadAllowed(send);
  if (a == Answer::Refused) log::Info("analytics: the player said no to sending usage statistics; they stay on this device");
  else if (!send) log::Info("analytics: nothing is sent until the player answers the consent question");
}

bool ShouldAsk(bool headless) { return !headless && Stored() == Answer::Unanswered; }

void Give(bool allow) {
  // Must be read before the next line overwrites it, or a change from "no" to "yes" could not be
  // recognised.
  const Answer before = Stored();
  PersistentStore::Current().SetInt(kKey, allow ? 1 : 0);
  AnalyticsPlatform* p = Platform();
  if (p) {
    // What was recorded under a "no" was never meant to leave; what waited for the first
    // answer goes out now.
    if (allow && before == Answer::Refused) p->SkipUnsent();
    p->SetUploadAllowed(allow);
  }
  log::Info("analytics: the player {} sending usage statistics", allow ? "allowed" : "refused");
}

bool IsAllowed() { return Stored() == Answer::Allowed; }

// An unanswered profile is not allowed yet, so toggling it gives an Allow.
void Toggle() { Give(!IsAllowed()); }

void ClearLocalStatistics() {
  if (AnalyticsPlatform* p = Platform()) p->ClearRecorded();
  // The queue exists in memory and in the store; both copies go, or the remaining one would bring
  // the events back.
  if (AnalyticsManager* a = Manager()) a->eventQueue.clear();
  PersistentStore::Current().DeleteKey(AnalyticsManager::kQueueKey);
}

}  // namespace rb::consent
