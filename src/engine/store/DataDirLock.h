// One copy of the game per data folder. Two copies on one profile would each keep their
// own idea of the coins and overwrite the other's writes (one run credited 98 841 coins
// and the file ended at 50 670), so the game holds an exclusive advisory lock (flock) on
// a lock file in the folder for as long as it runs. The kernel drops the lock when the
// process ends in any way, a kill included, so a crash never leaves the folder locked.
#pragma once

#include <memory>
#include <string>

namespace rb {

class DataDirLock {
 public:
  enum class State {
    Held,         // this process holds the folder
    InUse,        // another process holds it
    Unavailable,  // no lock file can be made there (a read-only folder): not locked
  };

  // Tries once, without waiting. `why` says what went wrong for InUse and Unavailable.
  static std::unique_ptr<DataDirLock> Acquire(const std::string& dir, State* state, std::string* why);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  static constexpr const char* kFileName = "ragbrawl.lock";

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace rb
