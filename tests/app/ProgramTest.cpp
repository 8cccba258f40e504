#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "engine/store/PersistentStore.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int code = -1;
  std::string out;
};

// Runs the game program with arguments (and environment settings before it); stdout and
// stderr together.
Result RunProgram(const std::string& args, const std::string& environment = "") {
  std::string cmd = (environment.empty() ? "" : environment + " ") + std::string(RB_PROGRAM) + " " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int st = pclose(p);
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

fs::path TempDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("ragbrawl-test-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

}  // namespace

TEST(Program, HelpVersionAndBadOptions) {
  Result help = RunProgram("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
  Result v = RunProgram("--version");
  EXPECT_EQ(v.code, 0);
  EXPECT_NE(v.out.find("ragbrawl"), std::string::npos);
  for (const char* bad : {"--frobnicate", "--frames", "--frames -3", "--seed x", "--size 10", "--controls sideways",
                          "--data-dir ''", "--level 0", "--level 501"}) {
    Result r = RunProgram(bad);
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_NE(r.out.find("Usage"), std::string::npos) << bad;
  }
  // A message names the limits it enforces.
  EXPECT_NE(RunProgram("--level 501").out.find("from 1 to 500"), std::string::npos);
}

// A data folder the game cannot keep a profile in is an error the caller sees, before
// anything is written; the same for a stickman file that cannot be read.
TEST(Program, AnUnusableDataFolderOrStickmanFileIsRefused) {
  fs::path dir = TempDir("folders");
  const fs::path file = dir / "a-file";
  std::fclose(std::fopen(file.string().c_str(), "w"));
  struct Case {
    std::string args;
    const char* says;
  };
  const Case cases[] = {
      {"--headless --frames 5 --data-dir " + file.string(), "is a file, not a folder"},
      {"--sim-matches 1 --data-dir " + file.string(), "is a file, not a folder"},
      {"--headless --frames 5 --data-dir " + (file / "below").string(), "cannot make the data folder"},
      {"--probe locomotion --stickman " + (dir / "missing.json").string() + " --data-dir " + (dir / "d").string(),
       "cannot be read"},
  };
  for (const Case& c : cases) {
    Result r = RunProgram(c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    EXPECT_EQ(r.out.find("Ragbrawl started"), std::string::npos) << c.args;
  }
  EXPECT_EQ(std::filesystem::file_size(file), 0u) << "nothing was written into the file";
  fs::remove_all(dir);
}

// Asking to see an arena that does not exist is an error the caller can see, and looking
// at one never goes out to the network.
TEST(Program, AnArenaThatDoesNotExistIsRefused) {
  fs::path dir = TempDir("map");
  Result missing = RunProgram("--headless --map 9:9 --frames 5 --data-dir " + (dir / "data").string());
  EXPECT_EQ(missing.code, 2) << missing.out;
  EXPECT_NE(missing.out.find("no arena 9:9"), std::string::npos) << missing.out;
  Result shown = RunProgram("--headless --map 2:1 --frames 5 --data-dir " + (dir / "data").string());
  EXPECT_EQ(shown.code, 0) << shown.out;
  EXPECT_NE(shown.out.find("offline"), std::string::npos) << shown.out;
  fs::remove_all(dir);
}

TEST(Program, HeadlessRunSavesAScreenshotOfTheScene) {
  // One frame too: the game's own first step, before the frame loop, is not drawn, and the
  // picture saved must still be the scene.
  for (int frames : {300, 1}) {
    SCOPED_TRACE("--frames " + std::to_string(frames));
    fs::path dir = TempDir("shot");
    fs::path png = dir / "out.png";
    Result r = RunProgram("--headless --frames " + std::to_string(frames) + " --screenshot " + png.string() +
                          " --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.code, 0) << r.out;
    rb::Image img;
    ASSERT_TRUE(rb::LoadPng(png.string(), img));
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    // The scene is drawn: far more than the background's colour is on screen.
    int differ = 0;
    uint32_t bg = img.Argb(5, 5);
    for (int y = 0; y < img.height; y += 8) {
      for (int x = 0; x < img.width; x += 8) differ += img.Argb(x, y) != bg;
    }
    EXPECT_GT(differ, 1000);
    EXPECT_TRUE(fs::exists(dir / "data" / "profile.db"));
    fs::remove_all(dir);
  }
}

// A recorded run keeps every one of its frames, in a simulated match as in a plain run, and
// the frame log has a line for each whole second.
TEST(Program, RecordKeepsEveryFrameOfARunAndTheFrameLogEachSecond) {
  fs::path dir = TempDir("record");
  struct Case {
    const char* args;
    int frames;
  };
  for (const Case& c : {Case{"--headless --frames 130", 130}, Case{"--headless --quick-match --frames 40", 40}}) {
    const fs::path clip = dir / "clip";
    const fs::path frameLog = dir / "frames.log";
    fs::remove_all(clip);
    Result r = RunProgram(std::string(c.args) + " --size 320x180 --offline --record " + clip.string() + " --fps-log " +
                          frameLog.string() + " --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.code, 0) << c.args << "\n" << r.out;
    int pictures = 0;
    for (const auto& e : fs::directory_iterator(clip)) pictures += e.path().extension() == ".png";
    EXPECT_GE(pictures, c.frames) << c.args;  // the start-up's own frame or two too
    EXPECT_LE(pictures, c.frames + 2) << c.args;
    rb::Image last;
    ASSERT_TRUE(rb::LoadPng((clip / "frame-000030.png").string(), last)) << c.args;
    EXPECT_EQ(last.width, 320);
    std::ifstream in(frameLog);
    std::string header, line;
    std::getline(in, header);
    EXPECT_EQ(header.rfind("# Ragbrawl frame log", 0), 0u);
    if (c.frames > 60) {
      ASSERT_TRUE(std::getline(in, line)) << c.args;
      EXPECT_NE(line.find("0 s    59 frames"), std::string::npos) << line;  // the 60th ends at 1.0 s
    }
  }
  fs::remove_all(dir);
}

TEST(Program, TheSameSeedPlaysTheSameMatches) {
  // Two fresh profiles, the same build, seed and arguments: the reports agree field for field
  // apart from the wall-clock time.
  fs::path dir = TempDir("same");
  std::string reports[2];
  for (int i = 0; i < 2; ++i) {
    fs::path data = dir / ("data" + std::to_string(i));
    fs::path report = dir / ("r" + std::to_string(i) + ".json");
    Result r = RunProgram("--sim-matches 2 --sim-minutes 1 --level 7 --seed 5 --data-dir " + data.string() +
                          " --report " + report.string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::FILE* f = std::fopen(report.string().c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) reports[i].append(buf, n);
    std::fclose(f);
    // Drop the one line that may differ.
    size_t at = reports[i].find("\"wall_seconds\"");
    ASSERT_NE(at, std::string::npos);
    reports[i].erase(at, reports[i].find('\n', at) - at);
  }
  EXPECT_GT(reports[0].size(), 200u);
  EXPECT_EQ(reports[0], reports[1]);
  fs::remove_all(dir);
}

// Started where there is no display and asked for nothing in particular, the game plays one
// match with the autopilot, says how it went and where the picture of the fight is, and
// ends; asking for the version or the options says nothing about the display.
TEST(Program, WithNoDisplayAndNoJobItPlaysOneMatchAndSaysHowItWent) {
  fs::path dir = TempDir("nodisplay");
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  for (const char* quick : {"--version", "--help"}) {
    Result bare = RunProgram(quick, noDisplay);
    EXPECT_EQ(bare.code, 0) << quick;
    EXPECT_EQ(bare.out.find("No display"), std::string::npos) << quick << ": " << bare.out;
  }
  Result r = RunProgram("--offline --sim-minutes 3 --level 1 --data-dir " + (dir / "data").string(), noDisplay);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("No display found"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Match 1 at level 1: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("coins earned"), std::string::npos) << r.out;
  const fs::path png = dir / "data" / "screenshots" / "headless-match.png";
  EXPECT_NE(r.out.find("A picture of the fight: " + png.string()), std::string::npos) << r.out;
  rb::Image img;
  ASSERT_TRUE(rb::LoadPng(png.string(), img));
  EXPECT_EQ(img.width, 1280);
  fs::remove_all(dir);
}

// Content the game cannot run without, damaged: it used to start a game whose matches all
// timed out with no shot (a broken stickman) or had no arena (a broken registry), and exit 0.
TEST(Program, DamagedContentItCannotRunWithoutIsNamedWithItsPositionAndExits2) {
  const fs::path shipped = fs::path(RB_TEST_DIR).parent_path() / "content";
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  auto edited = [&](const char* file, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = nlohmann::json::parse(read(shipped / file), nullptr, true, true);
    edit(j);
    return j.dump();
  };
  struct Case {
    const char* file;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"stickman.json", read(shipped / "stickman.json").substr(0, 3000), "at line"},
      {"stickman.json", edited("stickman.json", [](nlohmann::json& j) { j["parts"] = nlohmann::json::array(); }),
       "\"parts\""},
      {"stickman.json", edited("stickman.json", [](nlohmann::json& j) { j["roles"].erase("holderRig"); }), "holderRig"},
      {"GameManager.json", read(shipped / "GameManager.json").substr(0, 500), "at line"},
      {"GameManager.json", edited("GameManager.json", [](nlohmann::json& j) { j["mapPools"][3] = nlohmann::json::array(); }),
       "\"mapPools\"[3]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.says);
    fs::path dir = TempDir("content");
    fs::copy(shipped, dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content" / c.file, std::ios::binary | std::ios::trunc) << c.bytes;
    Result r = RunProgram("--headless --offline --sim-matches 1 --data-dir " + (dir / "data").string(),
                          "RAGBRAWL_CONTENT_DIR=" + (dir / "content").string());
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find((dir / "content" / c.file).string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    fs::remove_all(dir);
  }
}

TEST(Program, ScreenOpensOneScreenForAPictureAndAnUnknownNameListsTheKnownOnes) {
  Result unknown = RunProgram("--screen lobby");
  EXPECT_EQ(unknown.code, 2);
  for (const char* name : {"'lobby'", "menu", "daily-reward", "missions", "loading"}) {
    EXPECT_NE(unknown.out.find(name), std::string::npos) << name << "\n" << unknown.out;
  }
  fs::path dir = TempDir("screen");
  for (const char* name : {"menu", "daily-reward", "missions", "loading"}) {
    SCOPED_TRACE(name);
    fs::path png = dir / (std::string(name) + ".png");
    Result r = RunProgram(std::string("--headless --screen ") + name + " --screenshot " + png.string() + " --data-dir " +
                          (dir / "data").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(png));
    EXPECT_EQ(r.out.find("[QX LOADING] Active!"), std::string::npos) << "a picture does not leave its screen";
  }
  // Without --screen (and without --quick-match) a headless run goes through the splash to
  // the menu scene, logging each switch of the screens.
  {
    // A player who has played the tutorial (a fresh profile would meet it first).
    fs::create_directories(dir / "flow");
    rb::PersistentStore::Open((dir / "flow" / "profile.db").string())->SetInt("IsPlayTutorial", 1);
  }
  Result flow = RunProgram("--headless --offline --frames 120 --data-dir " + (dir / "flow").string());
  ASSERT_EQ(flow.code, 0) << flow.out;
  EXPECT_NE(flow.out.find("[QX LOADING] Active!"), std::string::npos);
  EXPECT_NE(flow.out.find("[QX] Finish Switch State | currentState: DailyReward"), std::string::npos) << flow.out;
  fs::remove_all(dir);
}

// A fresh profile meets the tutorial first: headless, the autopilot plays it through from
// the welcome to the completion pop-up, presses its button and ends once the menu shows,
// paid and marked played; the next start goes past it, and a replay on purpose pays nothing.
TEST(Program, TheAutopilotPlaysTheTutorialThroughToTheMenu) {
  fs::path dir = TempDir("tutorial");
  const std::string data = " --data-dir " + (dir / "data").string();
  const fs::path report = dir / "tutorial.json";
  Result first = RunProgram("--headless --offline --frames 120" + data);  // past the splash
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_NE(first.out.find("Tutorial started"), std::string::npos) << "a fresh profile starts in the tutorial";

  Result played = RunProgram("--headless --tutorial --report " + report.string() + data);
  ASSERT_EQ(played.code, 0) << played.out;
  std::ifstream in(report);
  const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(r.is_object()) << "no report";
  EXPECT_TRUE(r["reached_menu"].get<bool>());
  EXPECT_EQ(r["coins_paid"], 1000);
  EXPECT_TRUE(r["weapon_0_owned"].get<bool>());
  EXPECT_EQ(r["IsPlayTutorial"], 1);
  const char* order[] = {"Welcome", "Move", "Jump", "PickUp", "Attack", "Kill", "Throw", "Kill3Enemy", "Completed"};
  ASSERT_EQ(r["steps"].size(), std::size(order));
  double last = 0;
  for (size_t i = 0; i < std::size(order); ++i) {
    EXPECT_EQ(r["steps"][i]["step"], order[i]);
    EXPECT_GT(r["steps"][i]["done_s"].get<double>(), last) << order[i];
    last = r["steps"][i]["done_s"].get<double>();
  }
  EXPECT_GT(r["popup_shown_s"].get<double>(), last);
  EXPECT_GT(r["menu_shown_s"].get<double>(), r["popup_shown_s"].get<double>());
  EXPECT_LE(r["sim_seconds"].get<double>(), 300);

  Result next = RunProgram("--headless --offline --frames 120" + data);
  ASSERT_EQ(next.code, 0) << next.out;
  EXPECT_EQ(next.out.find("Tutorial started"), std::string::npos) << "played once, it does not come back";

  Result again = RunProgram("--headless --tutorial --report " + report.string() + data);
  ASSERT_EQ(again.code, 0) << again.out;
  std::ifstream in2(report);
  const nlohmann::json r2 = nlohmann::json::parse(in2, nullptr, false);
  EXPECT_TRUE(r2["reached_menu"].get<bool>()) << "a replay still leads to the menu";
  EXPECT_EQ(r2["coins_paid"], 0) << "and pays nothing";
  EXPECT_EQ(r2["popup_shown_s"], nullptr);

  EXPECT_EQ(RunProgram("--tutorial --quick-match" + data).code, 2);
  fs::remove_all(dir);
}
