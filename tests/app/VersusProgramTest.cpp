// The headless versus as the command line runs it: autopilots in every seat play a match
// to its results, the report is healthy (no non-finite body, nothing off the play plane, no
// round left to run out of time), and the same seed plays the same rounds.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "crash/ProgramRun.h"

namespace rb {
namespace {

using crashtest::RunToEnd;
using crashtest::TempDir;

nlohmann::json Versus(const TempDir& dir, const std::string& name, const std::vector<std::string>& more) {
  const std::string report = dir.File(name + ".json");
  std::vector<std::string> args{"--headless", "--offline", "--data-dir", dir.File(name), "--report", report};
  args.insert(args.end(), more.begin(), more.end());
  const auto run = RunToEnd(args, dir.File(name + ".log"));
  EXPECT_EQ(run.code, 0) << run.log;
  return nlohmann::json::parse(crashtest::ReadBytes(report), nullptr, false);
}

TEST(VersusProgram, AutopilotsPlayAHealthyMatchAndTheSameSeedPlaysTheSameRounds) {
  TempDir dir;
  nlohmann::json a = Versus(dir, "a", {"--versus", "3", "--rounds", "3", "--seed", "11"});
  nlohmann::json b = Versus(dir, "b", {"--versus", "3", "--rounds", "3", "--seed", "11"});
  ASSERT_TRUE(a.is_object() && b.is_object());
  EXPECT_TRUE(a["finished"].get<bool>());
  EXPECT_GE(a["rounds_played"].get<int>(), 3);
  EXPECT_EQ(a["wins"][a["winner"].get<int>() - 1], 3) << "the winner has the rounds asked for";
  EXPECT_EQ(a["nan_events"], 0);
  EXPECT_EQ(a["plane_violations"], 0);
  EXPECT_EQ(a["stalled_rounds"], 0);
  int deaths = 0, kills = 0;
  for (const auto& r : a["rounds"]) deaths += r["deaths"].get<int>();
  for (const auto& [source, n] : a["kills_by_source"].items()) kills += n.get<int>();
  EXPECT_EQ(kills, deaths) << "every death has its cause";
  a.erase("wall_seconds");
  b.erase("wall_seconds");
  EXPECT_EQ(a, b);
  nlohmann::json other = Versus(dir, "c", {"--versus", "3", "--rounds", "3", "--seed", "12"});
  other.erase("wall_seconds");
  EXPECT_NE(a["rounds"], other["rounds"]) << "another seed, another match";
}

TEST(VersusProgram, BadVersusArgumentsAreRefused) {
  TempDir dir;
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--versus", "1"}, {"--versus", "5"},
                                              {"--versus", "2", "--rounds", "0"}, {"--versus", "2", "--hold-screen", "end"},
                                              {"--hold-screen", "scoreboard"}}) {
    std::vector<std::string> args{"--headless", "--offline", "--data-dir", dir.File("d")};
    args.insert(args.end(), bad.begin(), bad.end());
    const auto run = RunToEnd(args, dir.File("bad.log"));
    EXPECT_EQ(run.code, 2) << bad[0] << " " << bad[1] << "\n" << run.log;
  }
}

}  // namespace
}  // namespace rb
