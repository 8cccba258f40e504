// The game killed at any moment keeps a whole profile: simulated matches credit coins to
// the profile on disk while the program is killed with SIGKILL at random moments, again
// and again on the same data folder. After every kill the profile opens as the next start
// opens it, with no warning and nothing moved aside; every key the game writes holds a
// complete value of its kind; the coin total and the levels never go back.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramRun.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/device/DateTime.h"
#include "engine/store/PersistentStore.h"

namespace rb {
namespace {

using crashtest::Program;
using crashtest::TempDir;

struct Progress {
  int64_t coin = 0;
  int currentLevel = 1;
  int playerLevel = 1;
};

// Counts the store's complaints while a profile is opened.
class Complaints {
 public:
  Complaints() : id_(log::AddSink([this](LogLevel l, std::string_view t) {
      if (l >= LogLevel::Warning) text_ += std::string(t) + "\n";
    })) {}
  ~Complaints() { log::RemoveSink(id_); }
  const std::string& Text() const { return text_; }

 private:
  int id_;
  std::string text_;
};

bool HoldsInt(const PersistentStore& s, const std::string& key) {
  return s.GetInt(key, 1) == s.GetInt(key, 2);  // a key of another kind reads as either default
}

bool HoldsString(const PersistentStore& s, const std::string& key, std::string* out) {
  static const std::string kNone{"\0", 1};  // no stored text can hold a NUL
  *out = s.GetString(key, kNone);
  return *out != kNone;
}

bool IsWholeNumber(std::string_view t) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

// Every key a start or a match writes: fixed names, and names made from ids and levels.
::testing::AssertionResult ProfileIsWhole(const PersistentStore& s, Progress& now) {
  std::string text;
  if (s.HasKey("Coin")) {
    if (!HoldsString(s, "Coin", &text) || !IsWholeNumber(text)) return ::testing::AssertionFailure() << "Coin is '" << text << "'";
    std::from_chars(text.data(), text.data() + text.size(), now.coin);
  }
  std::vector<std::string> ints = {"PlayerExp", "PlayerLevel", "CurrentLevel", "CurrentStyle", "EquippingWeaponID",
                                   "EquippingOutfitID", "retention", "DefaultConfig_Ver", "IsDeviceTest"};
  now.currentLevel = s.GetInt("CurrentLevel", 1);
  now.playerLevel = s.GetInt("PlayerLevel", 1);
  for (int level = 1; level <= now.currentLevel + 1 && level < 10000; ++level) {
    ints.push_back("playlevel_" + std::to_string(level));
    ints.push_back("winlevel_" + std::to_string(level));
  }
  static const char* const kAchievements[] = {"Level",     "Headshot", "Kill",      "Damage",       "Critical",
                                              "Die",       "PlayMatch", "Lose",     "PunchKill",    "CompleteLevel",
                                              "CompleteDailyMission"};
  for (int id = 0; id < 64; ++id) {
    ints.push_back("Weapon" + std::to_string(id) + "_Level");
    ints.push_back("Weapon" + std::to_string(id) + "_EXP");
    for (const char* a : kAchievements) {
      const std::string key = "AchievementWeapon_" + std::to_string(id) + "_" + a;
      ints.push_back(key + "_Progress");
      ints.push_back(key + "_IsTook");
    }
  }
  for (const std::string& k : ints) {
    if (s.HasKey(k) && !HoldsInt(s, k)) return ::testing::AssertionFailure() << k << " does not hold a whole int";
  }
  if (now.currentLevel < 1 || now.playerLevel < 1) {
    return ::testing::AssertionFailure() << "levels " << now.currentLevel << " / " << now.playerLevel;
  }
  for (int style = 0; style < 5; ++style) {
    const std::string key = "MapLeft" + std::to_string(style);
    if (!s.HasKey(key)) continue;
    if (!HoldsString(s, key, &text)) return ::testing::AssertionFailure() << key << " is not a text";
    // "2,0,5,": whole ids, each closed by a comma.
    for (size_t start = 0; start < text.size();) {
      const size_t comma = text.find(',', start);
      if (comma == std::string::npos || !IsWholeNumber(std::string_view(text).substr(start, comma - start))) {
        return ::testing::AssertionFailure() << key << " is '" << text << "'";
      }
      start = comma + 1;
    }
  }
  for (const char* key : {"FirstLoginDay", "FirstLoginWeek", "FirstLoginGameDay"}) {
    if (!s.HasKey(key)) continue;
    if (!HoldsString(s, key, &text) || !ParseDateTimeExact(text, "dd/MM/yyyy HH:mm:ss")) {
      return ::testing::AssertionFailure() << key << " is '" << text << "'";
    }
  }
  if (s.HasKey("timeZone") && (!HoldsString(s, "timeZone", &text) || text.size() != 6 ||
                               (text[0] != '+' && text[0] != '-') || !ParseDateTimeExact(text.substr(1), "HH:mm"))) {
    return ::testing::AssertionFailure() << "timeZone is '" << text << "'";
  }
  if (s.HasKey("DeviceUniqueIdentifier") &&
      (!HoldsString(s, "DeviceUniqueIdentifier", &text) || text.size() != 32 ||
       text.find_first_not_of("0123456789abcdef") != std::string::npos)) {
    return ::testing::AssertionFailure() << "DeviceUniqueIdentifier is '" << text << "'";
  }
  return ::testing::AssertionSuccess();
}

TEST(KilledGame, KeepsAWholeProfileThroughAHundredKills) {
  TempDir dir;
  const auto data = dir.Path() / "data";
  const std::string profile = (data / "profile.db").string();
  const auto logFile = dir.Path() / "game.log";
  const std::vector<std::string> args = {"--headless", "--sim-matches", "1000", "--data-dir", data.string(), "--offline"};
  constexpr int kKills = 100;
  Random moments(20261223);  // fixed: a failure replays with the same kill times

  Progress last;
  int creditedRounds = 0;
  for (int round = 0; round < kKills; ++round) {
    // Between 0.2 s and 1.2 s: through start-up, the first writes and the first matches' credits.
    const int afterMs = moments.Range(200, 1201);
    SCOPED_TRACE("kill " + std::to_string(round + 1) + " after " + std::to_string(afterMs) + " ms");
    {
      Program game(args, logFile);
      ASSERT_TRUE(game.Started());
      std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
      ASSERT_TRUE(game.Kill()) << "the game ended before it was killed:\n" << crashtest::ReadBytes(logFile);
    }
    if (!std::filesystem::exists(profile)) {  // killed before the store made the file
      ASSERT_EQ(last.coin, 0) << "the profile vanished";
      continue;
    }
    Complaints complaints;
    std::unique_ptr<PersistentStore> s = PersistentStore::Open(profile);
    ASSERT_TRUE(s->IsPersistent()) << complaints.Text();
    ASSERT_EQ(complaints.Text(), "") << "opening the profile after the kill";
    ASSERT_TRUE(crashtest::AsideCopies(data).empty());
    Progress now;
    ASSERT_TRUE(ProfileIsWhole(*s, now));
    ASSERT_GE(now.coin, last.coin) << "coins went back";
    ASSERT_GE(now.currentLevel, last.currentLevel) << "the level played went back";
    ASSERT_GE(now.playerLevel, last.playerLevel) << "the player level went back";
    creditedRounds += now.coin > last.coin;
    last = now;
  }
  // The kills must land while matches are being credited, not only during start-up.
  EXPECT_GE(creditedRounds, kKills / 5) << "coins " << last.coin;
}

}  // namespace
}  // namespace rb
