// The profile against what other programs leave or do beside it, with the whole game
// running: a journal of another database beside the profile (replayed, it once left the
// player's coins in neither file), and another program holding the file for seconds while
// matches are credited (each write waited, freezing frames).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "engine/store/PersistentStore.h"

namespace rb {
namespace {

using crashtest::Program;
using crashtest::TempDir;
namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
  return n;
}

int64_t ReportedCoins(const fs::path& report) {
  const nlohmann::json r = nlohmann::json::parse(crashtest::ReadBytes(report), nullptr, false);
  return r.is_object() ? r["coin"].get<int64_t>() : -1;
}

std::vector<std::string> OneMatch(const fs::path& data, const fs::path& report) {
  return {"--headless", "--offline", "--sim-matches", "1", "--sim-minutes", "1", "--data-dir", data.string(),
          "--report", report.string()};
}

TEST(ProfileGuards, AJournalOfAnotherDatabaseNeverCostsThePlayerTheirCoins) {
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  ASSERT_EQ(crashtest::RunToEnd(OneMatch(data, dir.Path() / "first.json"), dir.Path() / "first.log").code, 0);
  const int64_t before = ReportedCoins(dir.Path() / "first.json");
  ASSERT_GT(before, 0);

  // Another program's database with one commit in its journal, copied beside the profile.
  const std::string other = (dir.Path() / "other.db").string();
  sqlite3* db = nullptr;
  sqlite3_open(other.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE notes(body TEXT);"
               "INSERT INTO notes VALUES('not a profile');",
               nullptr, nullptr, nullptr);
  crashtest::WriteBytes(data / "profile.db-wal", crashtest::ReadBytes(other + "-wal"));
  sqlite3_close(db);

  const crashtest::Finished second = crashtest::RunToEnd(OneMatch(data, dir.Path() / "second.json"), dir.Path() / "second.log");
  ASSERT_EQ(second.code, 0) << second.log;
  EXPECT_EQ(Count(second.log, "store: "), 1) << second.log;
  EXPECT_EQ(Count(second.log, "restored the profile from"), 1) << second.log;
  EXPECT_GE(ReportedCoins(dir.Path() / "second.json"), before) << "the coins of the first match are gone";
  EXPECT_EQ(crashtest::AsideCopies(data).size(), 1u) << "the damaged file is kept";
}

TEST(ProfileGuards, AFileHeldByAnotherProgramLosesNothingAndSaysSoOnce) {
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  const fs::path report = dir.Path() / "report.json";
  const fs::path logFile = dir.Path() / "game.log";
  Program game({"--headless", "--offline", "--sim-matches", "1000", "--data-dir", data.string(), "--report",
                report.string()},
               logFile);
  ASSERT_TRUE(game.Started());
  for (int i = 0; i < 200 && !fs::exists(data / "profile.db"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(data / "profile.db"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  {
    // As the sqlite3 tool in the middle of a change: three seconds, several matches' credits.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "profile.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // a retry finds it free
  ASSERT_TRUE(game.Signal(SIGTERM));
  const int code = game.Finish();
  const std::string log = crashtest::ReadBytes(logFile);
  ASSERT_EQ(code, 143) << log;
  EXPECT_EQ(Count(log, "held by another program"), 1) << log;
  EXPECT_EQ(Count(log, "could not be saved"), 0) << log;
  const int64_t coins = ReportedCoins(report);
  ASSERT_GT(coins, 0);
  auto s = PersistentStore::Open((data / "profile.db").string());
  EXPECT_EQ(s->GetString("Coin"), std::to_string(coins)) << "credited coins were lost";
}

}  // namespace
}  // namespace rb
