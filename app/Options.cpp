/*
 * Turns the argument list into an Options value in one pass from left to right, starting from the
 * defaults. Each value is checked as it is read, and the first bad one sets the error text and
 * gives up the whole result, so the caller never gets half-filled options. Clashes with --tutorial
 * are checked after the pass, when the order of the arguments no longer matters. The list of
 * screen names serves both the check and its message, while the usage text is written by hand and
 * has to be kept in step with the parser.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "arena/MapPreview.h"
#include "progression/StoredNumbers.h"
#include "ui/GameControls.h"

namespace ragbrawl {

namespace {

// The whole text must be the number: "12x" stops at the x and fails, as do an empty text, a
// leading space or plus sign, and a value too large for T. `out` may already have been written
// when this returns false ("12x" leaves 12), so callers must drop it on failure.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

// Expects the arguments without the program's name. An option given twice keeps its last value,
// since a later one overwrites the earlier. Help and version only set flags here, so a bad
// argument after --help is still an error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it as an
    // option. It is taken whatever it looks like: "--report --silent" names a report "--silent"
    // and leaves the sound on. The pointer refers into `args`.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--silent") {
      o.silent = true;
    } else if (a == "--seed") {
      const std::string* v = value("--seed");
      if (!v) return std::nullopt;
      // The seed is unsigned, so a minus sign fails the parse instead of wrapping round to a huge
      // seed.
      if (!ParseNumber(*v, o.seed)) {
        error = "--seed wants a whole number, not '" + *v + "'";
        return std::nullopt;
      }
      o.seedGiven = true;
    } else if (a == "--frames") {
      const std::string* v = value("--frames");
      if (!v) return std::nullopt;
      // The default of -1 stands for "no count given", which main tests with frames < 0, so a
      // negative count must not get through. 0 is a real count.
      if (!ParseNumber(*v, o.frames) || o.frames < 0) {
        error = "--frames wants a number of frames (0 or more), not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      const std::string* v = value("--screenshot");
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--data-dir") {
      const std::string* v = value("--data-dir");
      if (!v) return std::nullopt;
      // Main reads an empty dataDir as "use the default folder", so an empty text is refused
      // instead of quietly opening the default profile.
      if (v->empty()) {
        error = "--data-dir needs a folder, not an empty text";
        return std::nullopt;
      }
      o.dataDir = *v;
    } else if (a == "--size") {
      const std::string* v = value("--size");
      if (!v) return std::nullopt;
      // Split at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves
      // "720x2", which is no number. The limits are 160 to 8192 across and 120 to 8192 down, both
      // ends included.
      size_t x = v->find('x');
      if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width) ||
          !ParseNumber(v->substr(x + 1), o.height) || o.width < 160 || o.height < 120 || o.width > 8192 ||
          o.height > 8192) {
        error = "--size wants WIDTHxHEIGHT in pixels, e.g. 1280x720, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--sim-matches" || a == "--level") {
      // `a` was bound before i moved, so it still names the option here and in the messages below.
      const std::string* v = value(a.c_str());
      if (!v) return std::nullopt;
      // The level ends where the game's levels end; the matches at a generous count.
      const int most = a == "--level" ? rb::stored::kMaxPlayingLevel : 100000;
      int n = 0;
      // Both limits are allowed: --level accepts 1 and the last level, and 0 is refused for either
      // option. For matches, 0 is the default that means no simulation was asked for.
      if (!ParseNumber(*v, n) || n < 1 || n > most) {
        error = a + " wants a whole number from 1 to " + std::to_string(most) + ", not '" + *v + "'";
        return std::nullopt;
      }
      if (a == "--level") {
        o.level = n;
        o.levelGiven = true;
      } else {
        o.simMatches = n;
      }
    } else if (a == "--sim-minutes") {
      const std::string* v = value("--sim-minutes");
      if (!v) return std::nullopt;
      try {
        size_t used = 0;
        o.simMinutes = std::stof(*v, &used);
        // stof stops at the first character it cannot use, so "10min" reads as 10 with 2
        // characters used out of 5 and is refused here. Writing the test as !(x > 0) also catches
        // NaN, for which x <= 0 would be false. The throw joins stof's own exceptions for no
        // number or one out of range, so all of them end in one message. Exactly 1000 is still
        // accepted.
        if (used != v->size() || !(o.simMinutes > 0) || o.simMinutes > 1000) throw std::invalid_argument("range");
      } catch (const std::exception&) {
        error = "--sim-minutes wants a number of minutes above 0, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--report") {
      const std::string* v = value("--report");
      if (!v) return std::nullopt;
      o.report = *v;
    } else if (a == "--probe") {
      const std::string* v = value("--probe");
      if (!v) return std::nullopt;
      if (*v != "locomotion") {
        error = "--probe knows 'locomotion', not '" + *v + "'";
        return std::nullopt;
      }
      o.probe = *v;
    } else if (a == "--stickman") {
      const std::string* v = value("--stickman");
      if (!v) return std::nullopt;
      o.stickmanFile = *v;
    } else if (a == "--time-urls") {
      const std::string* v = value("--time-urls");
      if (!v) return std::nullopt;
      // A second --time-urls replaces the first list; it does not add to it.
      o.timeUrls.clear();
      size_t start = 0;
      // The bound includes the size itself: after a trailing comma, start equals the size, where
      // substr still gives an empty text. Empty pieces are skipped, so doubled commas do no harm.
      while (start <= v->size()) {
        size_t comma = v->find(',', start);
        std::string url = v->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!url.empty()) {
          // rfind with position 0 can match only at the very start, which makes it a prefix test.
          // It is case-sensitive.
          if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
            error = "--time-urls wants http:// or https:// addresses, not '" + url + "'";
            return std::nullopt;
          }
          o.timeUrls.push_back(url);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      // A text of nothing but commas ends up here. An empty list means the built-in addresses, so
      // letting it through would ignore what was asked.
      if (o.timeUrls.empty()) {
        error = "--time-urls needs at least one address";
        return std::nullopt;
      }
    } else if (a == "--map") {
      const std::string* v = value("--map");
      if (!v) return std::nullopt;
      // A mapStyle of 0 or more is what tells main that an arena was asked for; without this
      // option it stays at -1.
      if (!rb::arena::ParseMapArgument(*v, o.mapStyle, o.mapId)) {
        error = "--map wants STYLE:ID, e.g. 2:1, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--quick-match") {
      o.quickMatch = true;
    } else if (a == "--tutorial") {
      o.tutorial = true;
    } else if (a == "--hold-screen") {
      const std::string* v = value("--hold-screen");
      if (!v) return std::nullopt;
      if (*v != "pregame" && *v != "revival" && *v != "end") {
        error = "--hold-screen wants pregame, revival or end, not '" + *v + "'";
        return std::nullopt;
      }
      o.holdScreen = *v;
    } else if (a == "--screen") {
      const std::string* v = value("--screen");
      if (!v) return std::nullopt;
      const auto& names = ScreenNames();
      // Being on the list is enough to pass here; main still reports a listed screen that
      // OpenScreen cannot open.
      if (std::find(names.begin(), names.end(), *v) == names.end()) {
        error = "there is no screen '" + *v + "'; --screen knows " + ScreenNamesText();
        return std::nullopt;
      }
      o.screen = *v;
    } else if (a == "--controls") {
      const std::string* v = value("--controls");
      if (!v) return std::nullopt;
      // Parsed only to check the word. The text itself is stored, and main parses it again to set
      // the style.
      rb::GameControls::MoveStyle style;
      if (!rb::GameControls::ParseMoveStyle(*v, style)) {
        error = "--controls wants stick, arrows or auto, not '" + *v + "'";
        return std::nullopt;
      }
      o.controls = *v;
      // Without this flag main replaces the style with the one stored in the profile. The text
      // alone could not tell, as "auto" is both the default and a valid choice.
      o.controlsGiven = true;
    } else if (a == "--show-fps") {
      o.showFps = true;
    } else if (a == "--show-log") {
      o.showLog = true;
    } else if (a == "--show-colliders") {
      o.showColliders = true;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--fps-log" || a == "--record") {
      const std::string* v = value(a.c_str());
      if (!v) return std::nullopt;
      // An empty text is also the default of both fields, so it could not be told apart from the
      // option not being given.
      if (v->empty()) {
        error = a + " needs a " + (a == "--record" ? "folder" : "file") + ", not an empty text";
        return std::nullopt;
      }
      (a == "--record" ? o.recordDir : o.fpsLog) = *v;
    } else if (a == "--demo") {
      const std::string* v = value("--demo");
      if (!v) return std::nullopt;
      // The name is not checked here: main knows the scenes and exits with 2 on one it does not
      // have.
      o.demo = *v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // Each of the others picks a different run in main, so they cannot be combined with the
  // tutorial. The fields are compared with their defaults: a mapStyle of 0 is a real style, hence
  // >= 0.
  if (o.tutorial && (o.quickMatch || o.simMatches > 0 || o.mapStyle >= 0 || !o.demo.empty() || !o.probe.empty())) {
    error = "--tutorial is a run of its own: not with --quick-match, --sim-matches, --map, --demo or --probe";
    return std::nullopt;
  }
  return o;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. A name added here is accepted by --screen at once, but main also needs OpenScreen to
// know it, unless main handles it itself as it does "loading".
const std::vector<std::string>& ScreenNames() {
  // Every screen of the game by the name pictures of it go by; each screen group opens its own.
  static const std::vector<std::string> names = {"loading", "menu",    "daily-reward", "missions", "online-bonus",
                                                 "settings", "pause",  "shop",         "upgrade",  "talents",
                                                 "end-win",  "end-lose", "consent",  "config-overrides",
                                                 "privacy",  "community"};
  return names;
}

std::string ScreenNamesText() {
  std::string text;
  // The separator goes in front of each name but the first, when the text is still empty, so none
  // trails at the end.
  for (const std::string& n : ScreenNames()) text += (text.empty() ? "" : ", ") + n;
  return text;
}

// A raw string cannot pick up the constant, so a new last level stops the build here until this
// number and the "1 to 500" in the text are changed together.
static_assert(rb::stored::kMaxPlayingLevel == 500, "the usage text below names the last level");

// Main prints this to stdout for --help, and to stderr below the reason after a bad argument.
// Nothing ties it to ParseOptions, so a new option or a changed default has to be written in both
// places.
std::string UsageText() {
  return R"(Usage: ragbrawl [options]

A physics stickman fighting game.

Options:
  --help               show this text and exit
  --version            show the version and exit
  --headless           run with no window and no sound (draws offscreen when asked to)
  --fullscreen         open the window full screen
  --size WxH           window (or offscreen frame) size in pixels, default 1280x720
  --silent             no sound even with a window
  --seed N             seed of the game's random numbers (same seed, same game)
  --frames N           run N frames, then exit 0
  --screenshot FILE    save the last frame as a PNG (works headless)
  --data-dir DIR       keep the player's profile in DIR (default: $RAGBRAWL_DATA_DIR,
                       else $XDG_DATA_HOME/ragbrawl, else ~/.local/share/ragbrawl)
  --demo NAME          open a demo scene instead of the game: physics, or menu (the
                       fight behind the main menu)
  --map STYLE:ID       show one arena on its own, its pieces running (e.g. 2:1)
  --quick-match        start a quick-mode match at once (headless: the autopilot plays)
  --tutorial           open the tutorial on any profile (headless without --frames: the
                       autopilot plays it to the menu and exits 0, or 3 when not done in 5
                       simulated minutes; --report FILE says when each step was done,
                       --screenshot FILE saves each step's panel beside FILE)
  --hold-screen NAME   with --quick-match headless: the autopilot leaves that screen
                       (pregame, revival or end) unanswered and the run stops once it is up,
                       saving --screenshot
  --screen NAME        open one screen on the profile's data, for pictures (headless: 60
                       frames unless --frames says otherwise): loading, menu, daily-reward,
                       missions, online-bonus, settings, pause, shop, upgrade, talents,
                       end-win, end-lose
  --controls STYLE     running on screen for this run: stick, arrows or auto (default: the
                       settings' choice, at first the stick on a touch screen, else arrows)
  --sim-matches N      play N matches headless with the autopilot and report them
  --level L            the level to play, 1 to 500 (default: the profile's)
  --report FILE        where --sim-matches and --tutorial write their JSON report
  --sim-minutes M      simulated minutes after which a match counts as "Timeout" (default 10)
  --offline            no network at all: no time, configuration, country or analytics
                       requests (matches and the profile work as usual)
  --time-urls A,B,...  the web addresses whose Date header gives the network time
  --probe locomotion   measure standing, running, jumping, falling, turning (with --report;
                       with --screenshot FILE also draws eight frames of it into FILE)
  --stickman FILE      use another stickman file with --probe (for tuning)

Developer tools (in a window: F3 the frame figures, F2 the log, F4 the colliders, F12 a
screenshot into <data-dir>/screenshots, Shift+F12 starts and stops a recording):
  --show-fps           start with the frame figures shown (F3)
  --show-log           start with the on-screen log shown (F2)
  --show-colliders     start with the colliders drawn (F4)
  --fps-log FILE       write one line a second to FILE: frames, the worst frame, the
                       physics step, the bodies
  --record DIR         write every frame as DIR/frame-000001.png, ... (with --frames N
                       for a run of N frames; headless or in a window)
  --dev                open the remote-configuration override screen at start
)";
}

std::string VersionText() { return "ragbrawl 0.1.0"; }

}  // namespace ragbrawl
