#include "engine/platform/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

StoreLock::StoreLock(const std::filesystem::path& storeFile) : file_(storeFile.string() + ".lock") {
  std::error_code ignored;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
  // Close-on-exec: a child process (a test driver's game) must not carry this claim.
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    reason_ = std::strerror(errno);
    return;
  }
  int result = 0;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = State::Held;
    return;
  }
  if (errno == EWOULDBLOCK) {
    state_ = State::InUse;
  } else {
    reason_ = std::strerror(errno);
  }
  ::close(fd_);
  fd_ = -1;
}

StoreLock::~StoreLock() {
  // Closing the only descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}
