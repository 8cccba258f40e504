/*
 * Moves an unusable database file and its journals to a free, timestamped name beside it, so that
 * a fresh file can take the path.
 */
#include "engine/store/DamagedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace rb::store {

namespace fs = std::filesystem;

std::string DamagedName(const std::string& path, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return path + ".damaged-" + stamp;
}

namespace {
bool Exists(const std::string& p) {
  std::error_code ec;
  // Looks at a link itself, not its target, so a dangling link counts as present.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::string FreeName(const std::string& base) {
  // A leftover journal also blocks a name, since SQLite would pair it with the file moved there.
  // With the base name and "-2" taken, the result ends in "-3".
  auto taken = [](const std::string& n) { return Exists(n) || Exists(n + "-wal") || Exists(n + "-journal"); };
  if (!taken(base)) return base;
  for (int i = 2;; ++i) {
    std::string n = base + "-" + std::to_string(i);
    if (!taken(n)) return n;
  }
}
}  // namespace

bool MoveAside(const std::string& path, std::string* asidePath, std::string* error) {
  const std::string aside = FreeName(DamagedName(path, std::time(nullptr)));
  // The main file goes first: if this fails, its companions are still in place.
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    const std::string from = path + suffix;
    if (Exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) std::remove(from.c_str());
  }
  std::remove((path + "-shm").c_str());
  if (asidePath) *asidePath = aside;
  return true;
}

void RemoveCompanions(const std::string& path) {
  std::remove((path + "-wal").c_str());
  std::remove((path + "-shm").c_str());
}

}  // namespace rb::store
