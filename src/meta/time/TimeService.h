// The game's clock. One "now" that can be anchored to a time read from the network (the
// "date" header of well-known web sites), shifted into the time zone of the first start,
// and carried forward by the device's steady clock so that moving the device clock while
// the game runs changes nothing. At start it records the first login of the day and the
// week and the player's retention days; it also offers countdowns and date texts.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/DateTime.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Object.h"
#include "meta/time/TimeLabel.h"

namespace rb {

namespace net {
class HttpClient;
}

// Five public HTTPS sites whose answers carry a standard "date" header.
std::vector<std::string> DefaultTimeUrls();
// "a,b,c" (commas or spaces) into a list; empty pieces dropped.
std::vector<std::string> SplitTimeUrls(std::string_view text);

class TimeService : public Singleton<TimeService> {
 public:

  // Authored.
  bool isAllowGetTimeOnline = true;
  std::vector<std::string> urls = DefaultTimeUrls();

  bool isDoneStart = false;
  bool isFirstLoginNewDay = false;
  bool isFirstLoginNewWeek = false;
  bool isCheckedTimeOnline = false;
  DateTime timeOnline;    // anchor: set to the device's local time when created
  double deltaTime = 0;   // steady-clock reading taken together with timeOnline

  std::string format = "dd/MM/yyyy HH:mm:ss";
  std::string formatShortDateDayMonthYear = "dd MM yyyy";
  std::string formatMonthFull = "MMMM";
  std::string formatShortDate = "MMM d";
  std::string formatShortDayYear = "MM yyyy";
  std::string formatTimeSpan = "d\\d\\,hh\\:mm\\:ss";
  std::string formatTimeSpanDayHour = "%d\\d\\ hh\\h";
  std::string formatTimeSpanMS = "mm\\:ss";
  std::string formatTimeSpanHMS = "hh\\:mm\\:ss";
  std::string formatTimeSpanHM = "hh\\h mm\\m";

  bool isPauseApp = false;   // a resume is being handled; countdowns hold
  float timePauseApp = 0;    // steady-clock reading at pause; after the resume, the pause's length
  bool isFirst = false;      // the first pause notification (sent at start-up) has been seen
  DateTime temp;             // "now" at the last pause

  // Network time: the loop at start tries the endpoints in turn this far apart (seconds of
  // the device's steady clock, however fast the frames run)...
  float retryDelaySeconds = 3.28f;
  // ...and the start goes on with the device clock after this long without an answer
  // (the loop keeps trying in the background), so a device with no network still starts.
  float startNetworkBudgetSeconds = 10;
  // A resume waits this long for network time before it carries on with the steady clock.
  float resumeNetworkBudgetSeconds = 5;
  float connectTimeoutSeconds = 5;
  float totalTimeoutSeconds = 10;
  // Where the requests go (ServiceSetup shares the game's client; else one is made).
  std::shared_ptr<net::HttpClient> http;

  // What the time service needs from the services around it, with harmless defaults.
  struct Links {
    // The analytics platform's readiness check has finished (the gateway's IsCheckFirebase).
    std::function<bool()> isAnalyticsReady;
    // The retention user property (the gateway's SetPropertyRetentionDay).
    std::function<void(const std::string&)> setPropertyRetentionDay;
    // Creates the connectivity checker unless one exists.
    std::function<void()> ensureConnectivityChecker;
  };
  Links links;

  // Current time.
  DateTime GetCurrentTime(bool isResetTime = false) const;
  std::string GetCurrentTimeStr(bool isResetTime = false) const;
  std::string GetStrTime(const DateTime& time, std::string_view fmt = {}) const;
  DateTime GetTime(std::string_view text, std::string_view fmt = {}) const;
  bool CheckFinishTime(const DateTime& time, double totalSecToFinish) const;
  TimeSpan TimeClaimRewardsAfkToNow() const;

  bool CheckNewDay(const DateTime& timeOld) const;
  // The time stored under `key` in `format`; nothing when it is missing, and nothing (with
  // one log line) when it does not parse or lies more than two days ahead of the clock: it
  // is damaged and the caller writes it anew.
  std::optional<DateTime> StoredTime(std::string_view key) const;
  bool CheckNewWeek(const DateTime& timeOld) const;

  std::string DisplayTime(TimeSpan span, std::string_view fmt = {}, bool isAutoNextFormat = false,
                          bool isMinFormatMS = false) const;
  static std::string hhh_mm_ss(double seconds);
  std::string AsTimeAgo(const DateTime& dateTime, bool isUTC = false) const;

  // The host of endpoint `index` (wrapping), for the connectivity check's lookups.
  std::string GetHostNameOrAddress(int index) const;
  // Minutes that shift network time into the time zone of the first start.
  int TimeZoneCompensation() const;
  // The device's offset as stored under "timeZone" ("+07:00").
  static std::string CurrentOffsetText();

  // Network time with retries `waitAgain` seconds apart, endlessly; `onDone` gets the time
  // already shifted by the time-zone compensation. Start it with StartRoutine.
  Routine GetTimeOnline(float waitAgain, std::function<void(DateTime)> onDone);

  // From the platform: the game went to the background (true) or came back (false).
  void OnApplicationPause(bool pause);

  // Countdowns: labels are updated once per real second.
  struct CountDownArgs {
    std::vector<std::shared_ptr<TimeLabel>> labelTime{};
    std::string firstStr{};
    std::string strColor{};
    std::string format{};  // empty: formatTimeSpanHMS
    std::function<void()> onDone{};
    std::function<void(int)> onIntEvent{};          // remaining whole seconds, each step
    std::function<void(RoutineHandle)> onStop{};    // gets no routine, then the started one
    bool isAutoNextFormat = false;
    bool isMinFormatMS = false;
    bool isByUTC = false;
  };
  RoutineHandle CountDownTime(DateTime DateTimeNext, CountDownArgs args);

  struct NextPeriodArgs {
    std::shared_ptr<TimeLabel> labelTime{};
    std::string firstStr{};
    std::string strColor{};
    std::shared_ptr<TimeLabel> labelTimeClone{};
    std::function<void()> onNext{};  // onNextDay / onNextWeek
    bool isAutoNextFormat = false;
    bool isByUTC = false;
  };
  RoutineHandle CountDownTimeToNextDay(NextPeriodArgs args);
  RoutineHandle CountDownTimeToNextWeek(NextPeriodArgs args);

 protected:
  // The loading scene's object carries other services: a second clock removes just itself.
  void RemoveSecondInstance() override { world().Destroy(this); }
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroyed() override;

 private:
  static double RealNow();
  DateTime Now() const;
  DateTime NowFor(bool byUtc) const;
  Routine StartSequence();
  Routine NetworkTimeLoop(float waitAgain, std::function<void(DateTime)> onDone);
  Routine ResumeRoutine();
  Routine CountDownRoutine(DateTime target, CountDownArgs args);
  Routine NextPeriodRoutine(bool week, NextPeriodArgs args);
  void RecordFirstLogins();
  net::HttpClient& Http();

  bool started_ = false;
  RoutineHandle resume_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rb
