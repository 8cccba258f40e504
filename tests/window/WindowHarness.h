// The game as a player meets it: the real program in a real SDL window on a virtual X
// screen (Xvfb), driven by synthetic keys, clicks and window resizes (xdotool), looked at
// through screenshots of the window (xwd) saved as PNG files into the test's output folder.
//
//   windowtest::Screen screen(1600, 1000);           // Xvfb on a free display
//   if (!screen.Ready()) GTEST_SKIP() << screen.Why();
//   windowtest::Game game(screen, {"--quick-match", "--size", "1280x720"});
//   game.WaitForWindow();
//   game.Key("d");  game.Click(100, 600);  game.Resize(720, 700);
//   Image shot = game.Screenshot("after-resize");  // also <output>/<Suite>.<Test>/after-resize.png
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"
#include "support/ScratchFiles.h"

extern char** environ;

namespace rb::windowtest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A started child process, killed (and reaped) when it goes out of scope unless it ended.
class Process {
 public:
  // `extraEnv` entries ("NAME=value") override the test's environment; output goes to
  // `log` (or nowhere); `displayFd`, when not -1, becomes the child's descriptor 3.
  Process(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& log,
          int displayFd = -1) {
    std::vector<std::string> a = args, env = extraEnv;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      bool overridden = false;
      for (const std::string& x : extraEnv) overridden = overridden || x.rfind(name + "=", 0) == 0;
      if (!overridden) env.push_back(entry);
    }
    std::vector<char*> argv, envp;
    for (std::string& s : a) argv.push_back(s.data());
    for (std::string& s : env) envp.push_back(s.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = log.empty() ? "/dev/null" : log.string();
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, STDOUT_FILENO, STDERR_FILENO);
    if (displayFd >= 0) posix_spawn_file_actions_adddup2(&fa, displayFd, 3);
    if (posix_spawnp(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
  }
  ~Process() { Stop(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return false;
  }
  // Waits for the end; the exit code (-1 after a signal).
  int Finish() {
    int status = 0;
    while (pid_ > 0 && ::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    if (pid_ > 0) code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return code_;
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 50 && Running(); ++i) std::this_thread::sleep_for(20ms);
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    Finish();
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int code_ = -1;
};

// The folder of this test's screenshots and logs: <build>/tests/output/<Suite>.<Test>.
inline fs::path TestOutputDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path d = fs::path(RB_TEST_OUTPUT_DIR) / (std::string(info->test_suite_name()) + "." + info->name());
  std::error_code ec;
  fs::create_directories(d, ec);
  return d;
}

// Reads an X window dump (xwd's ZPixmap at 24 or 32 bits per pixel) into an image.
inline bool ReadXwd(const std::string& bytes, Image& out) {
  auto u32 = [&](size_t at) -> uint32_t {
    if (at + 4 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  if (bytes.size() < 100) return false;
  const uint32_t headerSize = u32(0), format = u32(8), w = u32(16), h = u32(20), byteOrder = u32(28);
  const uint32_t bpp = u32(44), stride = u32(48), rMask = u32(56), gMask = u32(60), bMask = u32(64);
  const uint32_t colors = u32(76);
  if (format != 2 || (bpp != 32 && bpp != 24) || w == 0 || h == 0 || w > 16384 || h > 16384) return false;
  const size_t data = size_t{headerSize} + size_t{colors} * 12;
  if (data + size_t{stride} * h > bytes.size()) return false;
  auto channel = [](uint32_t v, uint32_t mask) {
    if (!mask) return 0u;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return ((v & mask) >> shift) * 255u / max;
  };
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.pixels.assign(size_t{w} * h, 0);
  const int step = static_cast<int>(bpp / 8);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + data + size_t{y} * stride + size_t{x} * step);
      uint32_t v = 0;
      for (int i = 0; i < step; ++i) v |= uint32_t{p[byteOrder == 0 ? i : step - 1 - i]} << (8 * i);
      out.pixels[size_t{y} * w + x] =
          0xff000000u | (channel(v, rMask) << 16) | (channel(v, gMask) << 8) | channel(v, bMask);
    }
  }
  return true;
}

// A virtual X screen on a display number Xvfb picks itself (-displayfd), so tests that run
// side by side never meet. Ready() is false, with Why() saying so, when it cannot start.
class Screen {
 public:
  Screen(int width, int height) : log_(TestOutputDir() / "xvfb.log") {
    int fds[2];
    if (::pipe(fds) != 0) {
      why_ = "no pipe for Xvfb's display number";
      return;
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, log_, fds[1]);
    ::close(fds[1]);
    if (!xvfb_->Started()) {
      ::close(fds[0]);
      why_ = "Xvfb is not installed (Debian package xvfb)";
      return;
    }
    // The display number arrives as a line once the server listens.
    std::string number;
    const auto until = std::chrono::steady_clock::now() + 10s;
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (std::chrono::steady_clock::now() < until && number.find('\n') == std::string::npos) {
      char buf[16];
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n > 0) number.append(buf, static_cast<size_t>(n));
      else if (!xvfb_->Running()) break;
      else std::this_thread::sleep_for(10ms);
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      why_ = "Xvfb did not start (see " + log_.string() + ")";
      xvfb_.reset();
      return;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
  }

  bool Ready() const { return !display_.empty(); }
  const std::string& Why() const { return why_; }
  const std::string& Display() const { return display_; }

  // Runs an X tool (xdotool, xwd) on this screen; its exit code, its output in `out`.
  int Tool(const std::vector<std::string>& args, std::string* out = nullptr) const {
    const fs::path o = TestOutputDir() / "tool.out";
    std::error_code ec;
    fs::remove(o, ec);
    Process p(args, {"DISPLAY=" + display_}, o);
    if (!p.Started()) return -1;
    const int code = p.Finish();
    if (out) *out = testfiles::ReadBytes(o);
    return code;
  }

 private:
  fs::path log_;
  std::unique_ptr<Process> xvfb_;
  std::string display_, why_;
};

// The game program (RB_PROGRAM) in a window on `screen`, with a scratch data folder (or the
// given one, to start again on the same profile), no network and no sound device; its log
// is <logName>.log in the test's output folder.
class Game {
 public:
  Game(Screen& screen, std::vector<std::string> args, const fs::path& dataDir = {}, const std::string& logName = "game")
      : screen_(screen), log_(TestOutputDir() / (logName + ".log")) {
    std::error_code ec;
    fs::remove(log_, ec);
    const fs::path data = dataDir.empty() ? data_.Path() : dataDir;
    std::vector<std::string> all{RB_PROGRAM, "--offline", "--silent", "--data-dir", data.string()};
    all.insert(all.end(), args.begin(), args.end());
    game_ = std::make_unique<Process>(
        all, std::vector<std::string>{"DISPLAY=" + screen.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
        log_);
  }

  // Waits until the game's window is mapped on the screen and has the keyboard; false after
  // `timeout` or when the program ended.
  bool WaitForWindow(std::chrono::seconds timeout = 60s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until && game_->Running()) {
      std::string out;
      if (screen_.Tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(game_->Pid())}, &out) == 0 &&
          !out.empty()) {
        window_ = out.substr(0, out.find('\n'));
        screen_.Tool({"xdotool", "windowfocus", "--sync", window_});
        return true;
      }
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  bool Running() { return game_->Running(); }
  const fs::path& LogFile() const { return log_; }
  // The scratch data folder the game keeps its profile (and screenshots) in.
  const fs::path& DataDir() const { return data_.Path(); }
  std::string Log() const { return testfiles::ReadBytes(log_); }
  // Ends the program as the system does at log-out (SIGTERM); its exit code.
  int Quit() {
    game_->Stop();
    return game_->Finish();
  }

  // Waits until the log shows `text` after what earlier waits found (so a sequence of
  // waits follows the log in order); false after `timeout` or when the program ended.
  bool WaitForLog(const std::string& text, std::chrono::milliseconds timeout = 20s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const std::string log = Log();
      if (const size_t at = log.find(text, logCursor_); at != std::string::npos) {
        logCursor_ = at + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() >= until || !game_->Running()) return false;
      std::this_thread::sleep_for(50ms);
    }
  }

  // A key tapped, or held for a while (xdotool's key names: "d", "Right", "space", "1").
  void Key(const std::string& key) { screen_.Tool({"xdotool", "key", "--window", window_, key}); }
  void HoldKey(const std::string& key, std::chrono::milliseconds forHowLong) {
    screen_.Tool({"xdotool", "keydown", "--window", window_, key});
    std::this_thread::sleep_for(forHowLong);
    screen_.Tool({"xdotool", "keyup", "--window", window_, key});
  }
  // The left mouse button clicked at a point of the window (pixels from its top left).
  void Click(int x, int y) {
    screen_.Tool({"xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
  }
  // The window resized as a player drags its corner; the game sees it in its next frames.
  void Resize(int width, int height) {
    screen_.Tool({"xdotool", "windowsize", "--sync", window_, std::to_string(width), std::to_string(height)});
  }
  // Lets the game run on for a while (real time: the game's clock follows the wall's).
  static void Wait(std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }

  // The window as it shows now, also saved as <name>.png in the test's output folder. Empty
  // when the window cannot be read.
  Image Screenshot(const std::string& name) {
    const fs::path dump = TestOutputDir() / (name + ".xwd");
    Image img;
    if (screen_.Tool({"xwd", "-silent", "-id", window_, "-out", dump.string()}) != 0) return img;
    if (!ReadXwd(testfiles::ReadBytes(dump), img)) img = {};
    std::error_code ec;
    fs::remove(dump, ec);
    if (!img.Empty()) SavePng(img, (TestOutputDir() / (name + ".png")).string());
    return img;
  }

 private:
  Screen& screen_;
  testfiles::TempDir data_;
  fs::path log_;
  std::unique_ptr<Process> game_;
  std::string window_;
  size_t logCursor_ = 0;
};

}  // namespace rb::windowtest
