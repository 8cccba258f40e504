// Command-line options of the ragbrawl program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ragbrawl {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  bool silent = false;
  uint64_t seed = 1;
  bool seedGiven = false;
  int64_t frames = -1;
  int width = 1280, height = 720;
  std::string screenshot;
  std::string dataDir;
  std::string demo;  // a demo scene instead of the game: "physics"
  int mapStyle = -1, mapId = -1;  // --map STYLE:ID: show one arena on its own
  // Match simulation.
  int simMatches = 0;
  int level = 1;
  bool levelGiven = false;
  std::string report;
  float simMinutes = 10;
  bool quickMatch = false;
  bool tutorial = false;  // --tutorial: open the tutorial on any profile (headless: the autopilot plays it)
  std::string holdScreen;  // --hold-screen: a match screen the autopilot leaves up for a picture
  std::string screen;  // --screen: one screen opened on the profile's data, for pictures
  std::string controls = "auto";  // running on screen: "stick", "arrows" or "auto"
  bool controlsGiven = false;     // else the profile's setting
  bool offline = false;
  std::vector<std::string> timeUrls;  // empty: the built-in ones
  std::string probe;          // "locomotion"
  // The developer tools.
  bool showFps = false, showLog = false, showColliders = false;
  std::string fpsLog;      // --fps-log: one line a second
  std::string recordDir;   // --record: every frame as a numbered picture
  bool dev = false;        // --dev: the configuration-override screen at start
  std::string stickmanFile;   // another stickman file for the probe (tuning)
};

// Parses argv; on a bad argument returns nothing and writes the reason to `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// The names --screen takes, in the order the usage lists them, and all of them in one line.
const std::vector<std::string>& ScreenNames();
std::string ScreenNamesText();
std::string VersionText();

}  // namespace ragbrawl
