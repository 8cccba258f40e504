// The folder the program keeps the player's profile in: checked, made if missing, and held
// against a second copy of the game for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/store/DataDirLock.h"

namespace ragbrawl {

struct DataFolder {
  std::string path;
  std::unique_ptr<rb::DataDirLock> lock;  // null when the folder cannot take a lock file
};

// Nothing, with the reason in `error`, for a folder the game must not run on: a path that
// is not a folder or cannot be made one, or a folder another copy of the game holds. The
// program then exits 2 having written nothing there.
std::optional<DataFolder> OpenDataFolder(const std::string& path, std::string& error);

}  // namespace ragbrawl
