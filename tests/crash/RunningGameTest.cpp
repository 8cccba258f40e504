// The running game owns its data folder: a second copy started on it (a game or a
// simulation) is refused before it writes anything, naming the folder. And a game ended by
// SIGINT or SIGTERM ends as a closed window ends it: the profile saved, a simulation's
// report written for the matches it finished, exit 130 or 143.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "engine/store/PersistentStore.h"

namespace rb {
namespace {

using crashtest::Program;
using crashtest::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> Simulation(const fs::path& data, const fs::path& report) {
  return {"--headless", "--offline", "--sim-matches", "1000", "--data-dir", data.string(), "--report", report.string()};
}

// Waits until the running game has credited a match (the profile holds coins).
bool WaitForCoins(const fs::path& data) {
  for (int i = 0; i < 600; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists(data / "profile.db")) continue;
    // Read as the sqlite3 tool would, beside the running game (WAL lets readers in).
    auto s = PersistentStore::Open((data / "profile.db").string());
    if (s->HasKey("Coin")) return true;
  }
  return false;
}

TEST(RunningGame, ASecondCopyOnTheSameFolderIsRefusedAndWritesNothing) {
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  Program first(Simulation(data, dir.Path() / "first.json"), dir.Path() / "first.log");
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitForCoins(data)) << crashtest::ReadBytes(dir.Path() / "first.log");

  const std::vector<std::vector<std::string>> seconds = {
      {"--headless", "--offline", "--sim-matches", "1", "--sim-minutes", "0.5", "--data-dir", data.string(), "--report",
       (dir.Path() / "second.json").string()},
      {"--headless", "--frames", "30", "--data-dir", data.string()},
  };
  for (const auto& args : seconds) {
    const crashtest::Finished second = crashtest::RunToEnd(args, dir.Path() / "second.log");
    EXPECT_EQ(second.code, 2) << second.log;
    EXPECT_NE(second.log.find("data folder " + data.string() + " is in use"), std::string::npos) << second.log;
    EXPECT_EQ(second.log.find("store:"), std::string::npos) << "it opened the profile:\n" << second.log;
    EXPECT_FALSE(fs::exists(dir.Path() / "second.json"));
  }
  EXPECT_TRUE(first.Kill()) << "the first copy is still playing";
}

TEST(RunningGame, ASignalEndsItAsClosingTheWindowDoes) {
  const std::pair<int, int> signals[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto& [sig, code] : signals) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    TempDir dir;
    const fs::path data = dir.Path() / "data";
    const fs::path report = dir.Path() / "report.json";
    Program game(Simulation(data, report), dir.Path() / "game.log");
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(WaitForCoins(data));
    ASSERT_TRUE(game.Signal(sig));
    EXPECT_EQ(game.Finish(), code) << crashtest::ReadBytes(dir.Path() / "game.log");
    const nlohmann::json r = nlohmann::json::parse(crashtest::ReadBytes(report), nullptr, false);
    ASSERT_TRUE(r.is_object()) << "no report";
    EXPECT_GE(r["matches"].size(), 1u);
    // The report's purse is the profile's: nothing credited after it was lost.
    auto s = PersistentStore::Open((data / "profile.db").string());
    EXPECT_EQ(s->GetString("Coin"), std::to_string(r["coin"].get<int64_t>()));
    // The folder is free again.
    const crashtest::Finished next =
        crashtest::RunToEnd({"--headless", "--frames", "5", "--data-dir", data.string()}, dir.Path() / "next.log");
    EXPECT_EQ(next.code, 0) << next.log;
  }
}

}  // namespace
}  // namespace rb
