// A profile whose values were tampered with (an older build, a damaged file, a player's
// editor): the game starts on it and plays a match as usual. For every stored number the
// game reads, each kind of bad value — another kind, negative, zero, huge, the ends of the
// int range, NaN, infinities, a text of a megabyte — is written into a profile and the real
// program plays a short simulated match on it. It must not crash, it must credit sane coins
// and keep sane levels, every wave must get an arena, and the bad value is named in exactly
// one log line, which stays short.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "engine/store/PersistentStore.h"
#include "progression/StoredNumbers.h"

namespace rb {
namespace {

using crashtest::Program;
using crashtest::TempDir;
namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

constexpr int64_t kCoinsBefore = 1000;
// What one match can pay at the highest level, video bonus included, with room to spare;
// the faults paid 1.8 billion and -10.5 billion.
constexpr int64_t kMostCoinsPerMatch = 300'000'000;

struct Case {
  std::string key;
  Value value;
  int lines;  // warning or error lines naming the key
  bool needsShots = false;
};

std::string Show(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
  const std::string& s = std::get<std::string>(v);
  return s.size() > 40 ? "a text of " + std::to_string(s.size()) + " bytes" : "\"" + s + "\"";
}

// Every whole-number key with the range the game can use it in: each standard bad value
// outside that range (or of another kind) gives one log line, a value inside gives none.
struct IntKey {
  const char* key;
  int lo, hi;
};

std::vector<Case> Cases() {
  const std::string megabyte(1 << 20, '7');
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const IntKey ints[] = {
      {"PlayerLevel", 1, stored::kMaxPlayerLevel},
      {"PlayerExp", 0, INT_MAX},
      {"CurrentLevel", 1, stored::kMaxPlayingLevel},
      {"CurrentStyle", 0, 4},
      {"CharacterParameter_RateOfFire_Level", 0, stored::kMaxParameterLevel},
      {"CharacterParameter_Health_Level", 0, stored::kMaxParameterLevel},
      {"Talents_DamagePunchDamage_Level", -1, 4},
      {"Weapon0_Level", -1, 9},
      {"PowerUp_Heal_Amount", 0, stored::kMaxCount},
      {"Achievement_Kill_Step", 0, stored::kMaxAchievementStep},
  };
  std::vector<Case> out;
  for (const IntKey& k : ints) {
    for (const int v : {-1, 0, INT_MAX, INT_MIN}) out.push_back({k.key, v, v >= k.lo && v <= k.hi ? 0 : 1});
    out.push_back({k.key, nan, 1});
    out.push_back({k.key, -inf, 1});
    out.push_back({k.key, megabyte, 1});
  }
  for (const float v : {1e9f, 1e30f, nan, inf, -inf, -1.0f, 0.0f}) out.push_back({"BulletMultiply", v, 1, true});
  out.push_back({"BulletMultiply", 3, 1, true});
  out.push_back({"BulletMultiply", megabyte, 1, true});
  for (const Value& v : {Value("12abc"), Value(megabyte), Value(nan)}) out.push_back({"Coin", v, 1});
  out.push_back({"Achievement_Kill_Progress", megabyte, 1});
  std::string million;
  for (int i = 0; i < 1'000'000; ++i) million += "1,";
  for (const Value& v : {Value(million), Value("9,9,9,9,9,9,"), Value("x,")}) {
    out.push_back({"MapLeft0", v, std::get<std::string>(v) == "x," ? 0 : 1});
  }
  out.push_back({"MissionDay", Value("1:1:2100"), 1});
  return out;
}

void Tamper(const fs::path& data, const Case& c) {
  fs::create_directories(data);
  std::unique_ptr<PersistentStore> s = PersistentStore::Open((data / "profile.db").string());
  if (c.key != "Coin") s->SetString("Coin", std::to_string(kCoinsBefore));
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) s->SetInt(c.key, v);
        else if constexpr (std::is_same_v<T, float>) s->SetFloat(c.key, v);
        else s->SetString(c.key, v);
      },
      c.value);
}

int LinesNaming(const std::string& log, const std::string& key, size_t* longest) {
  std::istringstream in(log);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    *longest = std::max(*longest, line.size());
    const bool loud = line.rfind("warning ", 0) == 0 || line.rfind("error ", 0) == 0;
    if (loud && line.find("\"" + key + "\"") != std::string::npos) ++n;
  }
  return n;
}

void Check(const Case& c, int code, const std::string& log, const fs::path& report) {
  SCOPED_TRACE(c.key + " = " + Show(c.value));
  ASSERT_EQ(code, 0) << log.substr(0, 4000);
  size_t longest = 0;
  EXPECT_EQ(LinesNaming(log, c.key, &longest), c.lines) << log.substr(0, 4000);
  EXPECT_LT(longest, 1000u) << "a stored value went whole into the log";
  const nlohmann::json r = nlohmann::json::parse(crashtest::ReadBytes(report), nullptr, false);
  ASSERT_TRUE(r.is_object()) << "no report";
  const int64_t before = c.key == "Coin" ? 0 : kCoinsBefore;
  EXPECT_GE(r["coin"].get<int64_t>(), before);
  EXPECT_LE(r["coin"].get<int64_t>(), before + kMostCoinsPerMatch);
  EXPECT_GE(r["player_level"].get<int>(), 1);
  EXPECT_LE(r["player_level"].get<int>(), stored::kMaxPlayerLevel);
  EXPECT_GE(r["current_playing_level"].get<int>(), 1);
  EXPECT_LE(r["current_playing_level"].get<int>(), stored::kMaxPlayingLevel);
  int shots = 0;
  for (const auto& m : r["matches"]) {
    EXPECT_GE(m["coins_earned"].get<int64_t>(), 0);
    EXPECT_FALSE(m["maps"].empty()) << "a wave without an arena";
    shots += m["shots"].get<int>();
  }
  // A short match may be won by the arena's traps before the player fires: over a few
  // matches the weapons it picks up must have rounds.
  if (c.needsShots) {
    EXPECT_GT(shots, 0) << "the weapons had no rounds";
  }
  // The daily missions run on today's date again.
  for (const auto& d : r["daily_missions"]) EXPECT_TRUE(d.is_object());
}

TEST(TamperedProfile, EveryBadStoredNumberPlaysASaneMatchWithOneLogLine) {
  const std::vector<Case> cases = Cases();
  TempDir dir;
  // A few programs at a time: each is one thread of simulation.
  constexpr size_t kAtOnce = 6;
  for (size_t first = 0; first < cases.size(); first += kAtOnce) {
    struct Running {
      const Case* c;
      fs::path log, report;
      std::unique_ptr<Program> program;
    };
    std::vector<Running> batch;
    for (size_t i = first; i < std::min(cases.size(), first + kAtOnce); ++i) {
      const fs::path run = dir.Path() / std::to_string(i);
      Tamper(run / "data", cases[i]);
      Running r{&cases[i], run / "game.log", run / "report.json", nullptr};
      r.program = std::make_unique<Program>(
          std::vector<std::string>{"--headless", "--offline", "--sim-matches", cases[i].needsShots ? "3" : "1",
                                   "--sim-minutes", "1", "--seed",
                                   std::to_string(i + 1), "--data-dir", (run / "data").string(), "--report",
                                   r.report.string()},
          r.log);
      batch.push_back(std::move(r));
    }
    for (size_t k = 0; k < batch.size(); ++k) {
      Running& r = batch[k];
      int code = r.program->Finish();
      // Some stored numbers are read only when a match ends (the experience at the end
      // screen): a match that ran out of time read none of them, so it plays again, longer
      // and with another draw, on the same tampered profile.
      const nlohmann::json first_report = nlohmann::json::parse(crashtest::ReadBytes(r.report), nullptr, false);
      if (code == 0 && first_report.is_object() && !first_report["matches"].empty() &&
          first_report["matches"][0].value("result", "") == "Timeout") {
        const fs::path run = dir.Path() / std::to_string(first + k);
        Tamper(run / "again", *r.c);
        r.log = run / "again.log";
        Program again({"--headless", "--offline", "--sim-matches", "1", "--sim-minutes", "5", "--seed",
                       std::to_string(first + k + 1000), "--data-dir", (run / "again").string(), "--report",
                       r.report.string()},
                      r.log);
        code = again.Finish();
      }
      Check(*r.c, code, crashtest::ReadBytes(r.log), r.report);
    }
  }
}

}  // namespace
}  // namespace rb
