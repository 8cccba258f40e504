// One SQLite connection to a profile file: checking it, reading every row, and writing rows
// back one committed transaction at a time. The only file here that knows SQLite's API;
// PersistentStore decides what to do when something goes wrong.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rb::store {

// The outcome of one file operation. `damaged` means the file itself is bad (not a
// database, corrupt pages, someone else's tables), as opposed to the disk or the system
// refusing (full, read-only, busy, I/O error), which may pass.
struct FileStatus {
  bool ok = true;
  bool damaged = false;
  std::string message;
  bool busy = false;  // another connection holds a lock: the same write may pass a moment later
};

enum class OpenState {
  Ready,        // checked, WAL on, statements prepared
  ReadOnly,     // a sound profile that this process may read but not write
  Damaged,      // not a profile we can use: move it aside
  Unavailable,  // could not be opened at all (folder missing or not writable, I/O error)
};

class PrefsFile;

struct OpenResult {
  OpenState state = OpenState::Unavailable;
  std::string reason;               // for anything but Ready: completes "<path> ..."
  std::unique_ptr<PrefsFile> file;  // for Ready and ReadOnly
};

struct LoadReport {
  FileStatus status;
  int skipped = 0;           // rows whose kind or value made no sense
  std::string firstSkipped;  // its key, for the log line
};

class PrefsFile {
 public:
  // `busyMs`: how long the checks may wait for another connection's lock (at start-up a
  // second; while the game runs a few milliseconds).
  static OpenResult Open(const std::string& path, int busyMs = 1000);
  // Read access only, no checks and no changes to the file: for salvaging the values of a
  // profile that cannot be opened for writing. `immutable` also skips locking and the WAL
  // index, which is what lets SQLite read a WAL file in a folder where it cannot create one.
  // Null if even that fails.
  static std::unique_ptr<PrefsFile> OpenForReading(const std::string& path, bool immutable);
  ~PrefsFile();
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  // Adds every readable row to `out` (replacing entries with the same key).
  LoadReport LoadInto(PrefMap& out);

  // Each is its own transaction, committed when it returns.
  FileStatus Put(std::string_view key, const PrefValue& value);
  FileStatus Erase(std::string_view key);
  FileStatus EraseAll();
  // Makes the file hold exactly `all`, in one transaction.
  FileStatus ReplaceAll(const PrefMap& all);
  // Brings `keys` in the file up to `all` (written where `all` holds them, deleted where
  // not), in one transaction.
  FileStatus WriteKeys(const PrefMap& all, const std::vector<std::string>& keys);

  // A copy of the whole database in a new file at `dest` (SQLite's online backup, so it is
  // consistent even while the game writes): one file with no journal beside it.
  FileStatus BackupTo(const std::string& dest);
  // How long a statement waits for another connection's lock before it reports busy.
  void SetBusyTimeout(int ms);

  // True once the file at our path was deleted, renamed or replaced: writes would then go
  // to a file nobody will ever open again.
  bool HasMoved() const;
  bool IsWal() const { return wal_; }

 private:
  PrefsFile(sqlite3* db, std::string path);
  FileStatus QuickCheck();
  FileStatus CheckSchema();
  FileStatus Configure();
  FileStatus Exec(const char* sql);
  FileStatus Fail(int rc, std::string_view doing) const;
  FileStatus Finish(sqlite3_stmt* stmt, int rc, std::string_view doing) const;

  sqlite3* db_;
  std::string path_;
  bool wal_ = false;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
};

}  // namespace rb::store
