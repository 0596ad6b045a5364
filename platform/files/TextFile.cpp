/*
 * Opens, reads and compares files through POSIX calls, turning each failed open or read into one
 * line of error text. Both open functions inspect the descriptor they already hold rather than the
 * path, so the file that was checked is the file that is used. ReadTextFile closes its descriptor
 * itself, while CreateTextFile hands the open stream to the caller, who must fclose it.
 */
#include "platform/files/TextFile.h"

#include "platform/files/Quote.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe (FIFO)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

// Whole megabytes by integer division, falling back to bytes below one: a cap of 64 * 1024 reads
// "65536 bytes" rather than "0 MB".
std::string Megabytes(std::size_t bytes) {
  const std::size_t mb = bytes / (1024 * 1024);
  return mb > 0 ? std::to_string(mb) + " MB" : std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every path out.
struct Fd {
  // Owned by this struct, so a copy would close the same descriptor twice. A negative value, from
  // a failed open, is left alone.
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& error) {
  const std::string name = QuoteValue(path);
  // O_NOCTTY keeps a terminal opened by mistake from becoming the process's controlling terminal,
  // and O_CLOEXEC keeps the descriptor out of programs started later.
  Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    error = name + ": cannot open the file (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    error = name + ": cannot read the file (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = name + ": is " + std::string(KindOf(st.st_mode)) + "; only a regular file can be read";
    return std::nullopt;
  }
  const auto tooLarge = [&] {
    error = name + ": is larger than " + Megabytes(maxBytes) + ", the most this file may hold";
    return std::nullopt;
  };
  // The sign is tested first, as a negative size would turn into a huge number in the cast.
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[64 * 1024];
  for (;;) {
    // One byte past the cap at most: a file that grew since fstat is still refused.
    const std::size_t room = std::min(sizeof chunk, maxBytes + 1 - text.size());
    const ssize_t n = ::read(file.fd, chunk, room);
    if (n < 0) {
      // A signal interrupted the read before any byte came, so it is tried again.
      if (errno == EINTR) continue;
      error = name + ": cannot read the file (" + std::strerror(errno) + ")";
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    if (text.size() > maxBytes) return tooLarge();
  }
  return text;
}

std::FILE* CreateTextFile(const std::string& path, std::string& error) {
  const std::string name = QuoteValue(path);
  // O_TRUNC is left out so that nothing is emptied before fstat has shown a regular file;
  // ftruncate does it afterwards.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = name + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = name + ": is " + std::string(S_ISREG(st.st_mode) ? "unreadable" : KindOf(st.st_mode)) +
            "; only a regular file can be written";
    ::close(fd);
    return nullptr;
  }
  // Once fdopen succeeds the stream owns fd, and fclose closes both. On failure fd is still ours,
  // and the message is built before close can change errno.
  std::FILE* f = ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "w") : nullptr;
  if (!f) {
    error = name + ": " + std::strerror(errno);
    ::close(fd);
  }
  return f;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  // Both numbers are needed, since an inode number is unique only within its device. stat follows
  // links, so a link matches its target.
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ec1, ec2;
  // Reached when at least one path cannot be examined. weakly_canonical resolves the part that
  // exists and tidies the rest as text, so two spellings of a file not yet made can match.
  const auto pa = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec1), ec1);
  const auto pb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec2), ec2);
  if (ec1 || ec2) return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
  return pa == pb;
}

}  // namespace platform
