/*
 * Opens a lock file and holds an exclusive flock on it through the file descriptor. Acquire hands
 * the descriptor to the returned FolderLock, a move passes it on and leaves -1 behind, and the
 * destructor closes it, which releases the lock.
 */
#include "platform/files/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

std::optional<FolderLock> FolderLock::Acquire(const std::string& folder, const std::string& fileName, Failure& failure,
                                              std::string& error) {
  failure = Failure::Unusable;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = folder + ": cannot create the folder (" + ec.message() + ")";
    return std::nullopt;
  }
  const std::string path = (std::filesystem::path(folder) / fileName).string();
  // O_NOFOLLOW makes the open fail when the lock file's name is a symbolic link.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = path + ": cannot open the lock file (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first, because close may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      failure = Failure::InUse;
      error = folder + " is in use";
    } else {
      error = path + ": cannot lock the file (" + std::strerror(why) + ")";
    }
    return std::nullopt;
  }
  return FolderLock(fd);
}

FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
  if (this != &o) {
    // Closing the old descriptor gives up the lock held so far.
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
