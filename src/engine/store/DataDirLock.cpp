/*
 * Takes an exclusive lock on a file in the data folder and holds it for the life of the returned
 * object.
 */
#include "engine/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rb {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::string& dir, State* state, std::string* why) {
  const std::string path = (std::filesystem::path(dir) / kFileName).string();
  // Close-on-exec keeps a program started by the game from inheriting the descriptor, and the lock
  // with it.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *state = State::Unavailable;
    if (why) *why = std::strerror(errno);
    return nullptr;
  }
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    // Saved first, because close may change errno.
    const int err = errno;
    ::close(fd);
    *state = err == EWOULDBLOCK ? State::InUse : State::Unavailable;
    if (why) *why = err == EWOULDBLOCK ? "another copy of the game is using it" : std::strerror(err);
    return nullptr;
  }
  *state = State::Held;
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace rb
