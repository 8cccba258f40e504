/*
 * Makes sure the profile folder exists, then tries to lock it. Only a lock held elsewhere stops
 * the run at that point; a folder that cannot be locked is still returned, with a warning.
 */
#include "DataFolder.h"

#include <filesystem>
#include <system_error>

#include "core/Log.h"

namespace ragbrawl {

std::optional<DataFolder> OpenDataFolder(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
    error = "the data folder " + path + " is a file, not a folder";
    return std::nullopt;
  }
  fs::create_directories(path, ec);
  // An existing folder is no error for create_directories, so a second start passes here.
  if (ec || !fs::is_directory(path, ec)) {
    error = "cannot make the data folder " + path + " (" + (ec ? ec.message() : "not a folder") + ")";
    return std::nullopt;
  }
  // The lock travels inside the returned value, so the caller must keep that value for the whole
  // run.
  DataFolder folder{path, nullptr};
  rb::DataDirLock::State state;
  std::string why;
  folder.lock = rb::DataDirLock::Acquire(path, &state, &why);
  if (state == rb::DataDirLock::State::InUse) {
    error = "the data folder " + path + " is in use: " + why + "; close it first or pass another --data-dir";
    return std::nullopt;
  }
  if (state == rb::DataDirLock::State::Unavailable) {
    // Typically a folder we may only read: the store says what it can do with the profile.
    rb::log::Warn("The data folder {} cannot be locked ({}); a second copy of the game could use it too", path, why);
  }
  return folder;
}

}  // namespace ragbrawl
