// The running game asks the network for the date: one answer dated 1 January 2100 once
// became the game's clock, moved the stored days to 2100, and the real days never counted
// as new again. Here a loopback server gives that answer first and the true date second,
// to a profile that already holds days of 2100.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "ProgramRun.h"
#include "engine/net/LoopbackServer.h"
#include "engine/store/PersistentStore.h"

namespace rb {
namespace {

using crashtest::Program;
using crashtest::TempDir;
namespace fs = std::filesystem;

std::string HttpDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

// Points the game's services at the loopback server while alive.
class Environment {
 public:
  explicit Environment(const nettest::LoopbackServer& s) {
    ::setenv("RAGBRAWL_TIME_URLS", (s.Url("/far") + "," + s.Url("/now")).c_str(), 1);
    ::setenv("RAGBRAWL_REMOTE_CONFIG_URL", s.Url("/config").c_str(), 1);
    ::setenv("RAGBRAWL_GEO_URL", s.Url("/geo").c_str(), 1);
    ::unsetenv("RAGBRAWL_ANALYTICS_URL");
  }
  ~Environment() {
    for (const char* v : {"RAGBRAWL_TIME_URLS", "RAGBRAWL_REMOTE_CONFIG_URL", "RAGBRAWL_GEO_URL"}) ::unsetenv(v);
  }
};

TEST(NetworkDate, AnAnswerFromTheFarFutureIsRefusedAndStoredDaysAheadAreRepaired) {
  nettest::LoopbackServer server;
  server.server().Get("/far", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", "Fri, 01 Jan 2100 00:00:00 GMT");
    res.set_content("ok", "text/plain");
  });
  server.server().Get("/now", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", HttpDateNow());
    res.set_content("ok", "text/plain");
  });
  server.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{}", "application/json");
  });
  server.Start();
  Environment env(server);

  TempDir dir;
  const fs::path data = dir.Path() / "data";
  fs::create_directories(data);
  {
    auto s = PersistentStore::Open((data / "profile.db").string());
    for (const char* key : {"FirstLoginDay", "FirstLoginWeek", "FirstLoginGameDay"}) s->SetString(key, "01/01/2100 07:00:00");
    s->SetInt("retention", 26670);
    s->SetString("MissionDay", "1:1:2100");
  }
  const fs::path logFile = dir.Path() / "game.log";
  Program game({"--headless", "--frames", "10000000", "--data-dir", data.string()}, logFile);
  ASSERT_TRUE(game.Started());
  // The first logins are written once the time service has its date.
  const std::string year = std::to_string(1900 + [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year;
  }());
  std::string firstDay, missionDay;
  for (int i = 0; i < 300; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto s = PersistentStore::Open((data / "profile.db").string());
    firstDay = s->GetString("FirstLoginDay");
    missionDay = s->GetString("MissionDay");
    if (firstDay.find("2100") == std::string::npos && missionDay.find("2100") == std::string::npos) break;
  }
  ASSERT_TRUE(game.Signal(SIGTERM));
  const int code = game.Finish();
  const std::string log = crashtest::ReadBytes(logFile);
  EXPECT_EQ(code, 143) << log;
  EXPECT_EQ(firstDay.substr(6, 4), year) << log;
  EXPECT_EQ(missionDay.substr(missionDay.size() - 4), year) << log;
  EXPECT_NE(log.find("01 Jan 2100"), std::string::npos) << "the refused answer is named in the log";
  auto s = PersistentStore::Open((data / "profile.db").string());
  EXPECT_GE(s->GetInt("retention", -1), 0);
  EXPECT_LT(s->GetInt("retention", -1), 2);
}

}  // namespace
}  // namespace rb
