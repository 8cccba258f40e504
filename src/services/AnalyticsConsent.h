// The player's consent to sending usage statistics. The answer is kept in the profile under
// "AnalyticsConsent" (1 allowed, 0 refused; absent while nobody has answered). Whatever the
// answer, the analytics events are recorded on the device as before; only with an Allow do
// they leave it. A window asks once, on the first start (the consent pop-up), and holds
// every upload until the player answers; headless runs and simulations ask nothing and send
// as they always have, unless the profile holds a "no". What is recorded while the answer
// is "no" is never sent, even after a later "yes".
#pragma once

namespace rb {
class AnalyticsPlatform;
}

namespace rb::consent {

enum class Answer { Unanswered, Allowed, Refused };
inline constexpr const char* kKey = "AnalyticsConsent";

Answer Stored();
// At start: tells the platform whether it may send. `willAsk`: this run asks the player
// (a window), so an unanswered profile holds the uploads instead of sending.
void ApplyAtStart(AnalyticsPlatform& platform, bool willAsk);
// Whether this run should ask now: a window, and no answer stored.
bool ShouldAsk(bool headless);
// The player's answer, from the pop-up or the settings' switch: stored, given to the
// analytics platform, logged.
void Give(bool allow);
// The settings' switch: true while sending is allowed; Toggle flips it.
bool IsAllowed();
void Toggle();
// The settings' "delete": the statistics kept on the device are deleted (the recorded
// events and the queue waiting for the analytics platform).
void ClearLocalStatistics();

}  // namespace rb::consent
