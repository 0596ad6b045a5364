#pragma once
// FolderLock: one process at a time in a folder (the player's profile).
//
// Acquire creates the folder when it is missing, opens (or creates) the lock file in it and takes
// an exclusive flock lock without waiting. The lock lives as long as the FolderLock (move it
// into whatever lives for the whole run); the kernel drops it when the process ends in any way,
// a crash or a kill included, so a stale lock file never locks anyone out. flock locks belong to
// the open file, so a second Acquire in the same process is refused like another process's.
// The descriptor is close-on-exec: a child process does not inherit the lock.
#include <optional>
#include <string>

namespace platform {

class FolderLock {
 public:
  enum class Failure { InUse, Unusable };

  // The lock on `folder`/`fileName`; nullopt when another holder has it (`failure` InUse) or the
  // folder or file cannot be used (Unusable, with the reason in `error`).
  static std::optional<FolderLock> Acquire(const std::string& folder, const std::string& fileName, Failure& failure,
                                           std::string& error);

  FolderLock(FolderLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  FolderLock& operator=(FolderLock&& o) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace platform
