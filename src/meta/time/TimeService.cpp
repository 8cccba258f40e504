/*
 * Runs one "now" as an anchor plus elapsed steady-clock time: timeOnline holds a time and
 * deltaTime the steady reading that belongs to it, so the two are set as a pair. Start-up anchors
 * to the device clock, lets a coroutine replace that from an HTTP date header, waits for the
 * analytics link, records first logins and only then raises isDoneStart. A resume tries the
 * network again, while isPauseApp holds the countdown coroutines and timePauseApp then tells them
 * how long the absence was. Dates are kept in the store as text in `format`, so changing that
 * format makes stored values unreadable.
 */
#include "meta/time/TimeService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/device/DeviceInfo.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "meta/time/TimeTexts.h"

namespace rb {

namespace {
constexpr const char* kTimeZoneKey = "timeZone";
constexpr const char* kFirstLoginDayKey = "FirstLoginDay";
constexpr const char* kFirstLoginWeekKey = "FirstLoginWeek";
constexpr const char* kFirstLoginGameDayKey = "FirstLoginGameDay";
constexpr const char* kRetentionKey = "retention";
constexpr const char* kAfkKey = "TimeClaimRewardsAFK";

// Minutes east of UTC from "+07:00" / "-03:30". The minutes carry the offset's sign: a
// "-03:30" zone is 210 minutes west, not 150.
std::optional<int> OffsetMinutes(std::string_view s) {
  if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') return std::nullopt;
  for (size_t i : {1, 2, 4, 5}) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
  }
  int h = (s[1] - '0') * 10 + (s[2] - '0');
  int m = (s[4] - '0') * 10 + (s[5] - '0');
  // For "+05:45" this is 5 * 60 + 45 = 345.
  int total = h * 60 + m;
  return s[0] == '-' ? -total : total;
}

// A network date is believed only between the day the game was built and thirty years
// after: one answer from a broken or hostile server dated 2100 would otherwise become the
// day of every stored date, and the real days would never count as new again.
constexpr double kLatestNetworkYears = 30;
bool PlausibleNetworkDate(const DateTime& utc) {
  const DateTime earliest = device::BuildDay();
  // The upper bound is exclusive and lies 30 * 365.25 = 10957.5 days after the build day.
  return utc >= earliest && utc < earliest.AddDays(kLatestNetworkYears * 365.25);
}

// A stored date this far ahead of the clock can only come from a damaged profile or a
// clock that was wrong once; trusting it would stop the daily cycle until that day.
constexpr double kMostDaysAhead = 2;
}  // namespace

std::vector<std::string> DefaultTimeUrls() {
  return {"https://www.wikipedia.org", "https://www.debian.org", "https://www.kernel.org", "https://www.mozilla.org",
          "https://www.cloudflare.com"};
}

std::vector<std::string> SplitTimeUrls(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
      // The check for an empty piece absorbs runs of separators: in "a, b" the comma stores "a"
      // and the space then finds nothing to store. The clear() after it gives the moved-from
      // string a known state.
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // The last piece has no separator after it, so it is stored here.
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// ---- life cycle ----

void TimeService::OnCreate() {
  timeOnline = device::LocalNow();
  deltaTime = RealNow();
}

void TimeService::OnEnable() {
  // started_ is not reset when the object is disabled, so enabling it again does not run the start
  // sequence a second time.
  if (started_) return;
  started_ = true;
  StartRoutine(StartSequence());
}

void TimeService::OnDestroyed() { alive_.reset(); }

double TimeService::RealNow() { return device::RealTimeSinceStartup(); }

net::HttpClient& TimeService::Http() {
  // Made on first use, so a client assigned to `http` before the first request is the one that
  // gets used.
  if (!http) http = std::make_shared<net::HttpClient>();
  return *http;
}

// ---- current time ----

DateTime TimeService::Now() const { return timeOnline.AddSeconds(RealNow() - deltaTime); }

DateTime TimeService::NowFor(bool byUtc) const {
  DateTime now = GetCurrentTime(false);
  // Taking the offset away turns local time into UTC: at +07:00 the offset is 420 minutes, and
  // 19:00 becomes 12:00.
  return byUtc ? now.AddMinutes(-device::UtcOffsetMinutes()) : now;
}

DateTime TimeService::GetCurrentTime(bool isResetTime) const {
  DateTime now = Now();
  // A "reset" time is midnight at the start of the current day.
  if (isResetTime) return now.Date();
  // Through the storage format, so "now" compares equal to what was stored a moment ago.
  if (auto t = ParseDateTimeExact(FormatDateTime(now, format), format)) return *t;
  return now.WholeSeconds();  // a format that does not read back (never recurse into GetTime)
}

std::string TimeService::GetCurrentTimeStr(bool isResetTime) const { return GetStrTime(GetCurrentTime(isResetTime)); }

std::string TimeService::GetStrTime(const DateTime& time, std::string_view fmt) const {
  return FormatDateTime(time, fmt.empty() ? std::string_view(format) : fmt, device::UtcOffsetMinutes());
}

DateTime TimeService::GetTime(std::string_view text, std::string_view fmt) const {
  // Unreadable text yields the current time, so a caller measuring the age of such a value gets
  // about zero rather than an error.
  if (auto t = ParseDateTimeExact(text, fmt.empty() ? std::string_view(format) : fmt)) return *t;
  log::Warn("Time service: \"{}\" is not a time in the format {}; reading the current time", log::Clip(text), fmt.empty() ? std::string_view(format) : fmt);
  return GetCurrentTime(false);
}

bool TimeService::CheckFinishTime(const DateTime& time, double totalSecToFinish) const {
  // A `time` that still lies ahead gives a negative difference, so it does not count as finished
  // for a limit of zero or more.
  return (GetCurrentTime(false) - time).TotalSeconds() >= totalSecToFinish;
}

TimeSpan TimeService::TimeClaimRewardsAfkToNow() const {
  PersistentStore& store = PersistentStore::Current();
  if (!store.HasKey(kAfkKey)) {
    log::Error("Time service: the key {} is not stored", kAfkKey);
    // MinValue marks a missing or unreadable entry. It is hugely negative, so a test for "at least
    // this long" fails on it, but a caller that displays or adds the span must check for it first.
    return TimeSpan::MinValue();
  }
  std::string text = store.GetString(kAfkKey);
  auto t = ParseDateTimeExact(text, format);
  if (!t) {
    log::Error("Time service: \"{}\" under {} is not a time in the format {}", log::Clip(text), kAfkKey, format);
    return TimeSpan::MinValue();
  }
  return GetCurrentTime(false) - *t;
}

// ---- day and week ----

bool TimeService::CheckNewDay(const DateTime& timeOld) const {
  // Compares calendar dates, not elapsed hours: 23:59 to 00:01 is a new day after two minutes,
  // while 00:01 to 23:59 is not. If the clock now shows an earlier date than timeOld, the answer
  // is false.
  DateTime now = GetCurrentTime(false);
  bool newer;
  if (now.Year() != timeOld.Year()) newer = now.Year() > timeOld.Year();
  else if (now.Month() != timeOld.Month()) newer = now.Month() > timeOld.Month();
  else newer = now.Day() > timeOld.Day();
  if (newer) log::Info("New Day!!");
  return newer;
}

bool TimeService::CheckNewWeek(const DateTime& timeOld) const {
  // Steps at least one day before testing, so the result is the first Monday after timeOld's day;
  // a stored Monday leads to the Monday seven days later, not to itself.
  DateTime t = timeOld;
  do {
    t = t.AddDays(1);
  } while (t.GetDayOfWeek() != DayOfWeek::Monday);
  if (t <= GetCurrentTime(false)) {
    log::Info("New Week!!");
    return true;
  }
  return false;
}

// ---- texts ----

std::string TimeService::DisplayTime(TimeSpan span, std::string_view fmt, bool isAutoNextFormat, bool isMinFormatMS) const {
  // Anything under one second, negative spans included, is shown as zero, so an overrun countdown
  // does not display a minus sign.
  if (span < TimeSpan(TimeSpan::kTicksPerSecond)) span = TimeSpan();
  std::string_view use;
  // In automatic mode fmt is only a hint. A span of 26 hours takes the day-and-hour format
  // whatever fmt says. The switch to minutes and seconds under one hour needs fmt to equal
  // formatTimeSpanHMS; an empty fmt does not match and stays with hours.
  if (isAutoNextFormat) {
    if (span.Days() >= 1) use = formatTimeSpanDayHour;
    else if (fmt == formatTimeSpanHMS && isMinFormatMS) use = span.TotalHours() < 1 ? formatTimeSpanMS : formatTimeSpanHMS;
    else use = fmt == formatTimeSpanMS ? formatTimeSpanMS : formatTimeSpanHMS;
  } else {
    use = fmt.empty() ? std::string_view(formatTimeSpanHMS) : fmt;
  }
  return FormatTimeSpan(span, use);
}

std::string TimeService::hhh_mm_ss(double seconds) { return rb::hhh_mm_ss(seconds); }

// dateTime must be in the same base as the flag says, UTC or local, or the age is off by the
// device's offset.
std::string TimeService::AsTimeAgo(const DateTime& dateTime, bool isUTC) const { return TimeAgoText(NowFor(isUTC) - dateTime); }

// ---- network time ----

std::string TimeService::GetHostNameOrAddress(int index) const {
  if (urls.empty()) return {};
  // The double modulo keeps negative indexes in range: with five entries, -1 gives -1, then 4,
  // then 4, the last entry. The empty list is answered earlier because a modulo by zero is
  // undefined.
  int n = static_cast<int>(urls.size());
  // Just the host: the lookups of the connectivity check fail on a path or a port.
  return net::HostOfUrl(urls[((index % n) + n) % n]);
}

std::string TimeService::CurrentOffsetText() {
  // The last six characters of "M/d/yyyy h:mm:ss tt zzz" are the offset.
  std::string full = FormatDateTime(device::LocalNow(), "M/d/yyyy h:mm:ss tt zzz", device::UtcOffsetMinutes());
  return full.substr(full.size() - 6);
}

int TimeService::TimeZoneCompensation() const {
  PersistentStore& store = PersistentStore::Current();
  const std::string current = CurrentOffsetText();
  // Whoever asks first fixes the reference zone, although the method is const; stored and current
  // are then the same, hence 0.
  if (!store.HasKey(kTimeZoneKey)) {
    store.SetString(kTimeZoneKey, current);
    return 0;
  }
  const std::string stored = store.GetString(kTimeZoneKey);
  if (stored == current) return 0;
  auto s = OffsetMinutes(stored), c = OffsetMinutes(current);
  if (!s || !c) {
    log::Warn("Time service: the stored time zone \"{}\" cannot be read; no compensation", log::Clip(stored));
    return 0;
  }
  // Example: stored "+07:00" and current "+09:00" give 420 - 540 = -120. For 03:00 UTC the device
  // shows 12:00, and 120 minutes less is 10:00, the time in the stored zone.
  return *s - *c;
}

Routine TimeService::NetworkTimeLoop(float waitAgain, std::function<void(DateTime)> onDone) {
  // onDone is not called in this case, so code waiting for a result needs its own time limit.
  if (urls.empty()) {
    log::Warn("Time service: no time endpoints are configured");
    co_return;
  }
  size_t index = 0;
  for (;;) {
    struct Answer {
      bool arrived = false;
      std::optional<DateTime> utc;
    };
    // Shared with the response callback, because this routine can be stopped while the request is
    // still under way and the callback would otherwise write into a destroyed frame.
    auto answer = std::make_shared<Answer>();
    const std::string url = urls[index % urls.size()];
    net::HttpRequest req;
    req.url = url;
    req.connectTimeoutSeconds = connectTimeoutSeconds;
    req.totalTimeoutSeconds = totalTimeoutSeconds;
    Http().Send(
        req,
        [answer, url](const net::HttpResponse& r) {
          answer->arrived = true;
          // Only the header matters here, so a body over the size limit still counts as an answer,
          // and so does a redirect status.
          const bool good = (r.error == net::HttpError::None || r.error == net::HttpError::TooLarge) && r.status >= 200 &&
                            r.status < 400;
          auto header = r.Header("date");
          if (!good) {
            log::Warn("Time service: no time from {}: {}", net::UrlForLog(url), r.Describe());
          } else if (!header) {
            log::Warn("Time service: no time from {}: the answer has no date header", net::UrlForLog(url));
          } else if (auto t = ParseHttpDate(*header); t && PlausibleNetworkDate(*t)) {
            answer->utc = *t;
          } else if (t) {
            log::Warn("Time service: no time from {}: the date {} lies outside the years this build can run in",
                      net::UrlForLog(url), log::Clip(*header));
          } else {
            log::Warn("Time service: no time from {}: unreadable date header \"{}\"", net::UrlForLog(url),
                      log::Clip(*header));
          }
        },
        alive_);
    // (g++ 12 may destroy a co_await temporary twice: capture nothing with a destructor.)
    const Answer* pending = answer.get();
    // The raw pointer stays valid because `answer` lives in this coroutine's frame throughout the
    // wait. The wait has no limit of its own and depends on the client calling back.
    co_await WaitUntil([pending] { return pending->arrived; });
    if (answer->utc) {
      // Two shifts are applied: UTC to the device's present zone, then from there to the zone of
      // the first start.
      DateTime local = answer->utc->AddMinutes(device::UtcOffsetMinutes());
      if (onDone) onDone(local.AddMinutes(TimeZoneCompensation()));
      co_return;
    }
    // Any kind of failure moves on to the next endpoint, wrapping at the end, so one dead site
    // does not block the rest.
    index = (index + 1) % urls.size();
    co_await WaitWallSeconds(waitAgain);  // on the wall: frames may run far faster than that
  }
}

Routine TimeService::GetTimeOnline(float waitAgain, std::function<void(DateTime)> onDone) {
  return NetworkTimeLoop(waitAgain, std::move(onDone));
}

// ---- start ----

Routine TimeService::StartSequence() {
  PersistentStore& store = PersistentStore::Current();
  // Stored before any network answer is handled, and also when network time is switched off, so
  // later starts have a zone to compare with.
  if (!store.HasKey(kTimeZoneKey)) store.SetString(kTimeZoneKey, CurrentOffsetText());

  if (isAllowGetTimeOnline) {
    // This may also run after the wait below has given up, even after isDoneStart is set; "now"
    // then jumps from the device clock to network time.
    StartRoutine(NetworkTimeLoop(retryDelaySeconds, [this](DateTime t) {
      deltaTime = RealNow();
      timeOnline = t;
      isCheckedTimeOnline = true;
      log::Info("Time service: network time {}", GetStrTime(t));
    }));
    const double giveUp = RealNow() + startNetworkBudgetSeconds;
    co_await WaitUntil([this, giveUp] { return isCheckedTimeOnline || RealNow() >= giveUp; });
    if (!isCheckedTimeOnline) {
      log::Warn("Time service: no network time after {:g} s; going on with the device clock", startNetworkBudgetSeconds);
    }
  }

  // An unset link counts as ready. There is no time limit here: a link that keeps answering false
  // holds back isDoneStart.
  co_await WaitUntil([this] { return !links.isAnalyticsReady || links.isAnalyticsReady(); });
  // Runs after the network wait so that days are judged by the best clock available, and before
  // isDoneStart so that whoever waits for that flag finds the login flags filled in.
  RecordFirstLogins();
  isDoneStart = true;
  if (links.ensureConnectivityChecker) links.ensureConnectivityChecker();
}

std::optional<DateTime> TimeService::StoredTime(std::string_view key) const {
  const PersistentStore& store = PersistentStore::Current();
  if (!store.HasKey(key)) return std::nullopt;
  const std::string text = store.GetString(key);
  const std::optional<DateTime> t = ParseDateTimeExact(text, format);
  if (!t) {
    log::Warn("Time service: \"{}\" holds \"{}\", not a time in the format {}; it is written anew", key,
              log::Clip(text), format);
    return std::nullopt;
  }
  // Exactly two days ahead still passes. Dates in the past are accepted however old they are.
  if (*t > GetCurrentTime(false).AddDays(kMostDaysAhead)) {
    log::Warn("Time service: \"{}\" holds {}, more than {:g} days ahead of the clock; it is damaged and written anew",
              key, text, kMostDaysAhead);
    return std::nullopt;
  }
  return t;
}

void TimeService::RecordFirstLogins() {
  PersistentStore& store = PersistentStore::Current();
  const std::optional<DateTime> lastDay = StoredTime(kFirstLoginDayKey);
  // A missing or rejected date counts as a new day, so a fresh profile starts with the flag set.
  if (!lastDay || CheckNewDay(*lastDay)) {
    isFirstLoginNewDay = true;
    store.SetString(kFirstLoginDayKey, GetCurrentTimeStr(false));
  }
  const std::optional<DateTime> week = StoredTime(kFirstLoginWeekKey);
  if (!week || CheckNewWeek(*week)) {
    isFirstLoginNewWeek = true;
    store.SetString(kFirstLoginWeekKey, GetCurrentTimeStr(!week));
  }
  // Retention is counted and reported only on the first login of a day; later starts that day
  // leave the stored number alone.
  if (!isFirstLoginNewDay) return;
  std::string value;
  // -1 stands for "no number stored". A missing number or an unusable first-login date restarts
  // the count at day 0 from now.
  if (store.GetInt(kRetentionKey, -1) == -1 || !StoredTime(kFirstLoginGameDayKey)) {
    store.SetInt(kRetentionKey, 0);
    value = "0";
    store.SetString(kFirstLoginGameDayKey, GetCurrentTimeStr(false));
  } else {
    const double days = (GetCurrentTime(false) - GetTime(store.GetString(kFirstLoginGameDayKey))).TotalDays();
    // Rounds up: the cast drops the fraction and any remainder adds one. A first login on the 1st
    // at 20:00 and a return on the 3rd at 08:00 are 36 hours, 1.5 days, stored as 2; exactly 2.0
    // stays 2.
    int n = static_cast<int>(days);
    if (days > n) ++n;
    store.SetInt(kRetentionKey, n);
    value = std::to_string(n);
  }
  if (links.setPropertyRetentionDay) links.setPropertyRetentionDay(value);
}

// ---- pause and resume ----

void TimeService::OnApplicationPause(bool pause) {
  if (!isFirst) {
    isFirst = true;
    return;
  }
  if (pause) {
    timePauseApp = static_cast<float>(RealNow());
    temp = GetCurrentTime(false);
    return;
  }
  // A resume still in progress is replaced, so that two routines do not both turn timePauseApp
  // from a clock reading into a length. isPauseApp is raised before the new routine starts, which
  // holds the countdowns from this point on.
  StopRoutine(resume_);
  isPauseApp = true;
  resume_ = StartRoutine(ResumeRoutine());
}

Routine TimeService::ResumeRoutine() {
  const double t0 = RealNow();
  bool useNetwork = isAllowGetTimeOnline;
  if (useNetwork) {
    auto got = std::make_shared<std::optional<DateTime>>();
    RoutineHandle loop = StartRoutine(GetTimeOnline(0.5f, [got](DateTime r) { *got = r; }));
    const double giveUp = t0 + resumeNetworkBudgetSeconds;
    const std::optional<DateTime>* result = got.get();
    co_await WaitUntil([result, giveUp] { return result->has_value() || RealNow() >= giveUp; });
    // Without an answer the loop would go on retrying after the budget is spent, so it is stopped
    // here.
    StopRoutine(loop);
    if (*got) {
      const float wait = static_cast<float>(std::max(0.0, 1.5 - (RealNow() - t0)));
      if (wait > 0) co_await WaitWallSeconds(wait);
      deltaTime = RealNow();
      timeOnline = **got;
      // timePauseApp changes meaning here, from the reading at the pause to the seconds since:
      // paused at 100 and released at 160 gives 60. This must come before isPauseApp is cleared,
      // because the countdowns read it as a length once released.
      timePauseApp = static_cast<float>(RealNow() - timePauseApp);
      isPauseApp = false;
      co_return;
    }
    // No network time: the steady clock has carried "now" through the pause anyway.
    log::Warn("Time service: no network time after the resume; keeping the running clock");
    useNetwork = false;
  }
  // A positive drift means the running clock is ahead of the device clock. It is only logged, and
  // only while no network time was obtained at start, since a network anchor may rightly differ
  // from the device clock.
  const long long drift = static_cast<long long>((GetCurrentTime(false) - device::LocalNow()).TotalSeconds());
  if (!isCheckedTimeOnline && std::llabs(drift) > 60) {
    log::Error("Time service: the device clock moved {} s against the running clock while the game was away", drift);
  }
  // Makes the resume last at least 1.5 seconds from t0: after 0.4 seconds of work 1.1 remain, and
  // after a spent network budget of 5 seconds the max() gives 0.
  const float wait = static_cast<float>(std::max(0.0, 1.5 - (RealNow() - t0)));
  if (wait > 0) co_await WaitWallSeconds(wait);
  timePauseApp = static_cast<float>(RealNow() - timePauseApp);
  isPauseApp = false;
}

// ---- countdowns ----

RoutineHandle TimeService::CountDownTime(DateTime DateTimeNext, CountDownArgs args) {
  // Copied because args is moved into the routine below, while the callback is needed once more
  // afterwards.
  auto onStop = args.onStop;
  if (onStop) onStop(RoutineHandle{});
  RoutineHandle h = StartRoutine(CountDownRoutine(DateTimeNext, std::move(args)));
  if (onStop) onStop(h);
  return h;
}

Routine TimeService::CountDownRoutine(DateTime target, CountDownArgs a) {
  for (auto& l : a.labelTime) {
    if (l) l->Show();
  }
  // The clock is read only once. From here the span is counted down in steps, so a later change of
  // the anchor does not move a running countdown.
  TimeSpan remaining = target - NowFor(a.isByUTC);
  for (;;) {
    for (auto& l : a.labelTime) {
      // One vanished label ends the countdown for all of them, without calling onDone; null
      // entries are merely skipped.
      if (l && !l->IsAlive()) co_return;  // its screen went away
    }
    if (a.onIntEvent) a.onIntEvent(static_cast<int>(remaining.TotalSeconds()));
    const std::string text = a.firstStr + a.strColor + DisplayTime(remaining, a.format, a.isAutoNextFormat, a.isMinFormatMS);
    for (auto& l : a.labelTime) {
      if (l) l->SetText(text);
    }
    // Zero is not yet the end. Starting from 2 seconds the steps are 2, 1, 0 and -1, and onDone
    // follows the last one, whose text still reads as zero.
    if (remaining < TimeSpan()) {
      if (a.onDone) a.onDone();
      co_return;
    }
    co_await WaitRealSeconds(1);
    if (isPauseApp) {
      // The length in timePauseApp may be read only after this wait. With 90 seconds left and a
      // pause of 30, the span becomes 90 - 31 = 59.
      co_await WaitWhile([this] { return isPauseApp; });
      remaining -= TimeSpan::FromSeconds(1.0 + timePauseApp);
    } else {
      remaining -= TimeSpan::FromSeconds(1);
    }
  }
}

RoutineHandle TimeService::CountDownTimeToNextDay(NextPeriodArgs args) { return StartRoutine(NextPeriodRoutine(false, std::move(args))); }
RoutineHandle TimeService::CountDownTimeToNextWeek(NextPeriodArgs args) { return StartRoutine(NextPeriodRoutine(true, std::move(args))); }

Routine TimeService::NextPeriodRoutine(bool week, NextPeriodArgs a) {
  for (;;) {
    if (a.labelTime) a.labelTime->Show();
    // Each new period reads the clock again, so errors from the one-second steps do not add up
    // from one period to the next.
    const DateTime now = NowFor(a.isByUTC);
    DateTime target = now.Date().AddDays(1);
    // The search starts at tomorrow: on a Sunday that is already Monday, and on a Monday it runs
    // on to the one seven days later.
    if (week) {
      while (target.GetDayOfWeek() != DayOfWeek::Monday) target = target.AddDays(1);
    }
    TimeSpan remaining = target - now;
    while (remaining >= TimeSpan()) {
      // The main label decides whether the countdown lives: missing, gone or hidden, it ends the
      // routine without onNext. The clone is optional and has no say.
      if (!a.labelTime || !a.labelTime->IsAlive() || !a.labelTime->IsShown()) co_return;
      std::string shown;
      if (week) {
        shown = FormatTimeSpan(remaining < TimeSpan(TimeSpan::kTicksPerSecond) ? TimeSpan() : remaining,
                               remaining.TotalSeconds() >= 86400 ? formatTimeSpan : formatTimeSpanHMS);
      } else {
        shown = DisplayTime(remaining, {}, a.isAutoNextFormat, false);
      }
      const std::string text = a.firstStr + a.strColor + shown;
      a.labelTime->SetText(text);
      if (a.labelTimeClone && a.labelTimeClone->IsAlive()) a.labelTimeClone->SetText(text);
      co_await WaitRealSeconds(1);
      if (isPauseApp) {
        co_await WaitWhile([this] { return isPauseApp; });
        remaining -= TimeSpan::FromSeconds(1.0 + timePauseApp);
      } else {
        remaining -= TimeSpan::FromSeconds(1);
      }
    }
    if (week) log::Info("New Week!!");
    else log::Info("New Day!!");
    // The outer loop then goes on to the following period, so onNext can fire repeatedly from a
    // single start.
    if (a.onNext) a.onNext();
  }
}

}  // namespace rb
