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
