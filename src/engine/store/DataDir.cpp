/*
 * Chooses the profile folder from the environment, then the user database, then the working
 * directory; the first usable answer wins and nothing is created here.
 */
#include "engine/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/Log.h"

namespace rb {

namespace {
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset.
  return v && *v ? v : nullptr;
}

std::string HomeFromUserDatabase() {
  passwd pw{};
  passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir && *found->pw_dir) {
    // pw_dir points into buf, so it is copied into the returned string before buf goes.
    return found->pw_dir;
  }
  return {};
}
}  // namespace

std::string DefaultDataDir() {
  namespace fs = std::filesystem;
  // Taken as it stands, even if relative, with no subfolder added.
  if (const char* d = Env("RAGBRAWL_DATA_DIR")) return d;
  if (const char* x = Env("XDG_DATA_HOME"); x && x[0] == '/') return (fs::path(x) / "ragbrawl").string();
  std::string home;
  if (const char* h = Env("HOME")) home = h;
  if (home.empty()) home = HomeFromUserDatabase();
  if (!home.empty()) return (fs::path(home) / ".local" / "share" / "ragbrawl").string();
  log::Warn("store: no home folder known (HOME is not set); keeping the profile in ./ragbrawl-data");
  return "ragbrawl-data";
}

std::string DefaultProfilePath() { return (std::filesystem::path(DefaultDataDir()) / "profile.db").string(); }

}  // namespace rb
