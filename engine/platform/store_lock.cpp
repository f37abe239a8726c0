#include "engine/platform/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

// A holder that goes removes the lock file before it lets go; a claim taken on a file
// that was removed meanwhile is no claim on the path, and is taken again.
constexpr int kAttempts = 8;

bool stillAtPath(int fd, const std::filesystem::path& file) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

StoreLock::StoreLock(const std::filesystem::path& storeFile) : file_(storeFile.string() + ".lock") {
  std::error_code ignored;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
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
    const int lockError = errno;
    if (result == 0 && stillAtPath(fd_, file_)) {
      state_ = State::Held;
      return;
    }
    ::close(fd_);
    fd_ = -1;
    if (result == 0) continue;  // the file went with its last holder: claim the new one
    if (lockError == EWOULDBLOCK) {
      state_ = State::InUse;
    } else {
      reason_ = std::strerror(lockError);
    }
    return;
  }
  reason_ = "the lock file kept being replaced";
}

StoreLock::~StoreLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that no one can claim the old file once it is let go.
  ::unlink(file_.c_str());
  ::close(fd_);
}
