// Running the game program (RB_PROGRAM) as a player's device would: started on a data
// folder, left to run, killed at a chosen moment or allowed to finish; and reading the
// profile it leaves behind the way the next start does.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchFiles.h"

extern char** environ;

namespace rb::crashtest {

namespace fs = std::filesystem;

using testfiles::ReadBytes;
using testfiles::TempDir;
using testfiles::WriteBytes;

// The files in `dir` the store moved aside ("profile.db.damaged-...", not their companions).
inline std::vector<fs::path> AsideCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("profile.db.damaged-", 0) == 0 && n.find("-wal") == std::string::npos &&
        n.find("-journal") == std::string::npos) {
      out.push_back(e.path());
    }
  }
  return out;
}

// The program under test: RB_PROGRAM, or $RAGBRAWL_TEST_PROGRAM (to run these tests against
// another build, e.g. to see a fault before its fix).
inline std::string ProgramPath() {
  const char* other = std::getenv("RAGBRAWL_TEST_PROGRAM");
  return other && *other ? other : RB_PROGRAM;
}

// The program with `args`, its stdout and stderr going to `logFile`.
class Program {
 public:
  Program(const std::vector<std::string>& args, const fs::path& logFile) {
    std::vector<std::string> all{ProgramPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
  }
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Started() const { return pid_ > 0; }

  // Sends `sig` and returns at once; Finish() then collects the end.
  bool Signal(int sig) { return pid_ > 0 && ::kill(pid_, sig) == 0; }
  // SIGKILL; true when that is what ended it (it had not exited on its own first).
  bool Kill() {
    ::kill(pid_, SIGKILL);
    const int status = Wait();
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  // Waits for the end; the exit code, or -1 when a signal ended it.
  int Finish() {
    const int status = Wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  int Wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }
  pid_t pid_ = -1;
};

// A whole run: started, waited for; exit code and everything it printed.
struct Finished {
  int code = -1;
  std::string log;
};
inline Finished RunToEnd(const std::vector<std::string>& args, const fs::path& logFile) {
  Finished f;
  Program p(args, logFile);
  if (!p.Started()) return f;
  f.code = p.Finish();
  f.log = ReadBytes(logFile);
  return f;
}

}  // namespace rb::crashtest
