// A profile file that is cut short or overwritten with garbage: the game still starts, on a
// fresh profile, keeps the old file beside it under a new name, says so in one log line,
// and says nothing more about it on the next start.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace rb {
namespace {

using crashtest::ReadBytes;
using crashtest::TempDir;
using crashtest::WriteBytes;
namespace fs = std::filesystem;

using testfiles::RandomBytes;

int CountLines(const std::string& log, const std::string& needle) {
  int n = 0;
  for (size_t p = log.find(needle); p != std::string::npos; p = log.find(needle, p + needle.size())) ++n;
  return n;
}

struct Damage {
  const char* name;
  std::function<std::string(const std::string& profile)> apply;  // the damaged bytes
};

TEST(DamagedProfile, StartsFreshKeepsTheOldFileAndSaysSoOnce) {
  // A real profile: one simulated match played and the program closed normally.
  TempDir base;
  const auto baseData = base.Path() / "data";
  const std::vector<std::string> oneMatch = {"--headless", "--sim-matches", "1", "--offline", "--data-dir"};
  auto args = [&](const fs::path& data) {
    std::vector<std::string> a = oneMatch;
    a.push_back(data.string());
    return a;
  };
  ASSERT_EQ(crashtest::RunToEnd(args(baseData), base.Path() / "base.log").code, 0);
  const std::string good = ReadBytes(baseData / "profile.db");
  ASSERT_GE(good.size(), 8192u) << "a profile of several pages";

  const Damage damages[] = {
      {"cut to half its size", [](const std::string& p) { return p.substr(0, p.size() / 2); }},
      {"cut inside its first page", [](const std::string& p) { return p.substr(0, 1000); }},
      {"cut inside its header", [](const std::string& p) { return p.substr(0, 50); }},
      {"overwritten with garbage", [](const std::string& p) { return RandomBytes(p.size(), 7); }},
      {"garbage behind its header", [](const std::string& p) { return p.substr(0, 100) + RandomBytes(p.size() - 100, 8); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    const auto data = dir.Path() / "data";
    fs::create_directories(data);
    const std::string damaged = d.apply(good);
    WriteBytes(data / "profile.db", damaged);

    const crashtest::Finished first = crashtest::RunToEnd(args(data), dir.Path() / "first.log");
    ASSERT_EQ(first.code, 0) << first.log;
    EXPECT_EQ(CountLines(first.log, "store: "), 1) << "one line from the profile's store:\n" << first.log;
    EXPECT_EQ(CountLines(first.log, "moved it to"), 1) << first.log;
    const auto aside = crashtest::AsideCopies(data);
    ASSERT_EQ(aside.size(), 1u) << first.log;
    EXPECT_NE(first.log.find(aside[0].string()), std::string::npos) << "the line names where the old file went";
    EXPECT_EQ(ReadBytes(aside[0]), damaged) << "the old file is kept as it was";
    EXPECT_NE(ReadBytes(data / "profile.db"), damaged);

    const crashtest::Finished second = crashtest::RunToEnd(args(data), dir.Path() / "second.log");
    ASSERT_EQ(second.code, 0) << second.log;
    EXPECT_EQ(CountLines(second.log, "store: "), 0) << second.log;
    EXPECT_EQ(crashtest::AsideCopies(data).size(), 1u);
  }
}

}  // namespace
}  // namespace rb
