// Keeping a bad profile file out of the way without destroying it: the player (or a
// support request) can still open the old copy with the sqlite3 tool.
#pragma once

#include <ctime>
#include <string>

namespace rb::store {

// "<path>.damaged-YYYYmmdd-HHMMSS" in local time.
std::string DamagedName(const std::string& path, std::time_t when);

// Renames `path` to a free DamagedName (adding "-2", "-3"... if one second saw several), takes
// its "-wal" and "-journal" companions along (they only make sense next to that file) and
// deletes its "-shm" index, which SQLite rebuilds. Returns false with a reason in *error when
// the file could not be renamed; companions that cannot be moved are deleted instead, since a
// stale WAL must never be replayed into the fresh file.
bool MoveAside(const std::string& path, std::string* asidePath, std::string* error);

// Deletes the "-wal" and "-shm" files next to `path` (after the file itself went missing).
void RemoveCompanions(const std::string& path);

}  // namespace rb::store
