// Network time from the "date" header of the configured endpoints, against loopback servers.
#include "meta/time/TimeFixture.h"

#include "core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"

using namespace rb;
using rb::nettest::LoopbackServer;
using rb::timetest::TimeFixture;

namespace {
struct NetworkTime : TimeFixture {
  LoopbackServer server;
  std::vector<std::string> order;  // endpoints in the order they were asked
  std::mutex mu;

  DateTime builtOn = device::BuildDay();

  void SetUp() override {
    TimeFixture::SetUp();
    device::SetBuildDay(DateTime::Civil(1994, 1, 1));  // the answers below are of 1994
    auto& s = server.server();
    auto note = [this](const char* name) {
      std::lock_guard<std::mutex> lock(mu);
      order.push_back(name);
    };
    s.Get("/no-date", [note](const httplib::Request&, httplib::Response& res) {
      note("no-date");
      res.set_content("ok", "text/plain");
    });
    s.Get("/bad-date", [note](const httplib::Request&, httplib::Response& res) {
      note("bad-date");
      res.set_header("Date", "the day after tomorrow");
      res.set_content("ok", "text/plain");
    });
    s.Get("/error", [note](const httplib::Request&, httplib::Response& res) {
      note("error");
      res.status = 500;
      res.set_header("Date", "Sun, 06 Nov 1994 08:49:37 GMT");
    });
    s.Get("/silent", [this, note](const httplib::Request&, httplib::Response&) {
      note("silent");
      server.Hold();
    });
    s.Get("/far", [note](const httplib::Request&, httplib::Response& res) {
      note("far");
      res.set_header("Date", "Fri, 01 Jan 2100 00:00:00 GMT");
      res.set_content("ok", "text/plain");
    });
    s.Get("/good", [note](const httplib::Request&, httplib::Response& res) {
      note("good");
      res.set_header("Date", "Sun, 06 Nov 1994 08:49:37 GMT");
      res.set_content("ok", "text/plain");
    });
    server.Start();
  }
  void TearDown() override {
    server.Release();
    TimeFixture::TearDown();
    device::SetBuildDay(builtOn);
  }
  void UseEndpoints(TimeService& t, std::initializer_list<const char*> paths) {
    t.isAllowGetTimeOnline = true;
    t.urls.clear();
    for (const char* p : paths) t.urls.push_back(server.Url(p));
    t.totalTimeoutSeconds = 0.5f;  // the silent endpoint is given up quickly here
    t.retryDelaySeconds = 0.2f;
  }
};
}  // namespace

TEST_F(NetworkTime, EachBadEndpointIsSkippedUntilOneGivesTheTime) {
  store().SetString("timeZone", "+07:00");  // first started at +07:00; the device is now at +09:00
  log::Capture cap;
  Boot(DateTime::Civil(2024, 3, 1, 12, 0, 0), 540,
       [&](TimeService& t) { UseEndpoints(t, {"/no-date", "/bad-date", "/error", "/silent", "/good"}); });
  ASSERT_TRUE(RunUntil([&] { return time->isCheckedTimeOnline; }, 30, true));
  {
    std::lock_guard<std::mutex> lock(mu);
    EXPECT_EQ(order, (std::vector<std::string>{"no-date", "bad-date", "error", "silent", "good"}));
  }
  // 08:49:37 GMT is 17:49:37 at +09:00, shifted back by 120 minutes into the first zone.
  EXPECT_EQ(time->GetCurrentTime(false), DateTime::Civil(1994, 11, 6, 15, 49, 37));
  EXPECT_TRUE(cap.Contains("no date header"));
  EXPECT_TRUE(cap.Contains("the day after tomorrow"));
  EXPECT_TRUE(cap.Contains("HTTP 500"));
  EXPECT_TRUE(cap.Contains("Timeout"));
  ASSERT_TRUE(RunUntil([&] { return time->isDoneStart; }, 1, true));
  // The first-login dates follow network time, not the device clock.
  EXPECT_EQ(store().GetString("FirstLoginDay").substr(0, 10), "06/11/1994");
}

// One answer dated 2100 used to become the game's clock: every stored date moved to 2100
// and the real days never counted as new again.
TEST_F(NetworkTime, ADateFromTheFarFutureIsRefusedAndStoredDatesAheadAreWrittenAnew) {
  for (const char* key : {"FirstLoginDay", "FirstLoginWeek", "FirstLoginGameDay"}) {
    store().SetString(key, "01/01/2100 07:00:00");  // left by such an answer
  }
  store().SetInt("retention", 38000);
  log::Capture cap;
  Boot(DateTime::Civil(2024, 3, 1, 12, 0, 0), 0, [&](TimeService& t) { UseEndpoints(t, {"/far", "/good"}); });
  ASSERT_TRUE(RunUntil([&] { return time->isDoneStart; }, 10, true));
  EXPECT_EQ(time->GetCurrentTime(false).Year(), 1994);
  EXPECT_EQ(cap.Count("Fri, 01 Jan 2100"), 1) << cap.Text();
  EXPECT_TRUE(time->isFirstLoginNewDay);
  EXPECT_TRUE(time->isFirstLoginNewWeek);
  EXPECT_EQ(store().GetString("FirstLoginDay").substr(0, 10), "06/11/1994");
  EXPECT_EQ(store().GetString("FirstLoginGameDay").substr(0, 10), "06/11/1994");
  EXPECT_EQ(store().GetInt("retention", -1), 0);
  for (const char* key : {"FirstLoginDay", "FirstLoginWeek", "FirstLoginGameDay"}) {
    EXPECT_EQ(cap.Count(std::string("\"") + key + "\" holds"), 1) << key << "\n" << cap.Text();
  }
  // The next day of the real clock is a new day again.
  Boot(DateTime::Civil(1994, 11, 7, 8, 0, 0), 0, [&](TimeService& t) { t.isAllowGetTimeOnline = false; });
  ASSERT_TRUE(RunUntil([&] { return time->isDoneStart; }, 2));
  EXPECT_TRUE(time->isFirstLoginNewDay);
  EXPECT_EQ(store().GetInt("retention", -1), 1);
}

TEST_F(NetworkTime, WithoutAnyAnswerTheStartGoesOnWithTheDeviceClock) {
  Boot(DateTime::Civil(2024, 3, 1, 12, 0, 0), 420, [&](TimeService& t) {
    UseEndpoints(t, {"/no-date", "/error"});
    t.startNetworkBudgetSeconds = 2;
  });
  ASSERT_TRUE(RunUntil([&] { return time->isDoneStart; }, 5, true));
  EXPECT_FALSE(time->isCheckedTimeOnline);
  EXPECT_EQ(checkerRequests, 1);
  EXPECT_EQ(store().GetString("FirstLoginDay").substr(0, 10), "01/03/2024");
  // The loop keeps trying both endpoints in the background.
  const size_t asked = order.size();
  Run(1, true);
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_GT(order.size(), asked);
}

TEST_F(NetworkTime, AResumeReanchorsOnNetworkTime) {
  Boot(DateTime::Civil(2024, 3, 1, 12, 0, 0), 0, [&](TimeService& t) { UseEndpoints(t, {"/good"}); });
  ASSERT_TRUE(RunUntil([&] { return time->isDoneStart; }, 5, true));
  time->OnApplicationPause(false);  // the platform's notification at start-up
  time->OnApplicationPause(true);
  clock->Advance(600);  // ten minutes in the background; the frame loop stands still
  time->OnApplicationPause(false);
  EXPECT_TRUE(time->isPauseApp);
  ASSERT_TRUE(RunUntil([&] { return !time->isPauseApp; }, 5, true));
  EXPECT_EQ(time->GetCurrentTime(false).WholeSeconds(), DateTime::Civil(1994, 11, 6, 8, 49, 37).AddSeconds(0));
  EXPECT_NEAR(time->timePauseApp, 601.5, 0.2);
}
