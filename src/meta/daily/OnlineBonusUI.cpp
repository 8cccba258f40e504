/*
 * Pays the bonus and keeps the time of the last claim as one number in text form. The constructor,
 * Claim and SetCanReward write it through SetLastTimeOnlineReward, and LastTimeOnlineReward reads
 * it back. The serialise and deserialise functions mirror each other, each using the zone offset
 * in force when it is called.
 */
#include "meta/daily/OnlineBonusUI.h"

#include <charconv>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/store/PersistentStore.h"
#include "meta/missions/CalendarDay.h"
#include "progression/UserData.h"

namespace rb {

namespace {
// The two top bits hold the kind and the low 62 the ticks. The largest tick count, about 3.16e18,
// fits below 2^62, about 4.61e18, so ticks and flags can't overlap.
constexpr uint64_t kLocalFlag = 0x8000000000000000ull;
constexpr uint64_t kUtcFlag = 0x4000000000000000ull;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
// 9999-12-31 23:59:59.9999999, the last tick of the calendar.
constexpr int64_t kMaxTicks = 3155378975999999999;
}  // namespace

int64_t SerializeLocalTime(const DateTime& local, int offsetMinutes) {
  // Noon at an offset of 120 minutes is stored as 10:00 UTC; read back at an offset of 60 it
  // becomes 11:00, the same instant.
  int64_t utc = local.Ticks() - static_cast<int64_t>(offsetMinutes) * TimeSpan::kTicksPerMinute;
  if (utc < 0) utc = 0;  // before the calendar's first tick in UTC: the first tick
  // The flag is the sign bit, so the result is negative and its decimal text starts with a minus
  // sign.
  return static_cast<int64_t>(static_cast<uint64_t>(utc) | kLocalFlag);
}

std::optional<DateTime> DeserializeLocalTime(int64_t binary, int offsetMinutes) {
  const uint64_t bits = static_cast<uint64_t>(binary);
  int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  // A value with neither flag is taken as local ticks already and gets no offset.
  if (bits & (kLocalFlag | kUtcFlag)) ticks += static_cast<int64_t>(offsetMinutes) * TimeSpan::kTicksPerMinute;
  // The mask lets through numbers beyond the calendar's end, and a negative offset can push early
  // ticks below zero; neither makes a date.
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return DateTime::FromTicks(ticks);
}

OnlineBonusUI::OnlineBonusUI(ScreenLinks l) : links(std::move(l)) { SetLastTimeOnlineReward(calendar::Now()); }

// Level 7 gives 7 x 100 + 1000 = 1700 coins.
int64_t OnlineBonusUI::earnAmount() { return static_cast<int64_t>(UserData::CurrentPlayingLevel()) * 100 + 1000; }

void OnlineBonusUI::SShow() {
  isShowing = true;
  lblEarnAmount = std::to_string(earnAmount());
}

void OnlineBonusUI::HHide() { isShowing = false; }

void OnlineBonusUI::Claim(int64_t value) {
  UserData::AddCoin(value);
  SetLastTimeOnlineReward(calendar::Now());
  HHide();
}

void OnlineBonusUI::ClickClaim() {
  if (links.CanClick(&claimButton_, 0.1f)) Claim(earnAmount());
}

void OnlineBonusUI::ClickClaimX2() {
  if (!links.CanClick(&claimX2Button_, 0.1f)) return;
  std::weak_ptr<int> alive = alive_;
  links.ShowRewarded("rewarded_online_bonus_", [this, alive, l = links] {
    if (alive.expired()) return;
    // The amount is worked out when the video pays out, not at the click, so it follows the level
    // at that moment: 8500 coins at level 7.
    Claim(earnAmount() * 5);
    l.LogEvent("rewarded_online_bonus");
  });
}

void OnlineBonusUI::SetCanReward() { SetLastTimeOnlineReward(calendar::Now().AddMinutes(-5)); }

DateTime OnlineBonusUI::LastTimeOnlineReward() {
  static const DateTime kDefault = DateTime::Civil(1970, 1, 1);
  const PersistentStore& s = PersistentStore::Current();
  // A missing key is the normal first state and returns without the warning that damaged text
  // gets.
  if (!s.HasKey(kLastTimeKey)) return kDefault;
  const std::string text = s.GetString(kLastTimeKey);
  int64_t binary = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
  // The parse must use up the whole text: "12ab" yields 12 but stops early, so it is refused.
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
    if (auto t = DeserializeLocalTime(binary, device::UtcOffsetMinutes())) {
      if (*t <= calendar::Now().AddDays(calendar::kMostDaysAhead)) return *t;
      // Far ahead of the clock the bonus would never come round again.
      log::Warn("\"{}\" holds a time more than {:g} days ahead of the clock; reading 1 January 1970", kLastTimeKey,
                calendar::kMostDaysAhead);
      return kDefault;
    }
  }
  log::Warn("\"{}\" holds \"{}\", not a stored time; reading 1 January 1970", kLastTimeKey, log::Clip(text));
  return kDefault;
}

void OnlineBonusUI::SetLastTimeOnlineReward(const DateTime& local) {
  PersistentStore::Current().SetString(kLastTimeKey, std::to_string(SerializeLocalTime(local, device::UtcOffsetMinutes())));
}

}  // namespace rb
