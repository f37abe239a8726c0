#pragma once

// One process's claim on a settings file: an exclusive flock on "<file>.lock" beside
// it, taken without waiting. The claim ends when the StoreLock is destroyed (which
// removes the lock file) or its process ends, however it ends: the kernel drops the
// lock with the last descriptor, so a crashed game never leaves its store locked (its
// empty lock file stays, and the next game claims it).
//
// Two games on one store would each keep their own copy in memory and overwrite the
// other's saves key by key: the second one to start is refused instead.

#include <filesystem>
#include <string>

class StoreLock {
 public:
  enum class State {
    Held,        // this process holds the store
    InUse,       // another process holds it
    Unavailable  // no lock file could be made (read-only folder...); nothing is held
  };

  /// Tries once to claim `storeFile`, creating the lock file (and its folders) if needed.
  explicit StoreLock(const std::filesystem::path& storeFile);
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  State state() const { return state_; }
  /// The lock file, "<storeFile>.lock".
  const std::filesystem::path& file() const { return file_; }
  /// Why the lock file could not be made, for State::Unavailable.
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path file_;
  State state_ = State::Unavailable;
  std::string reason_;
  int fd_ = -1;
};
