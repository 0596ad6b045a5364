#pragma once
// Files module: reading the files a player can hand the game (scripted input, track files) and
// guarding the profile folder, with nothing an outside file can do to hang or flood the game.
//
// How it works
// - ReadTextFile opens the path without blocking (O_NONBLOCK: a FIFO with no writer would
//   otherwise wait for one forever), then asks the opened file what it is: only a regular file is
//   read, so a folder, a FIFO, a socket or a device (/dev/zero, a terminal) is refused by its
//   kind. The size from fstat is checked against the caller's cap before a byte is read, and the
//   read itself stops one byte past the cap, so a file that grows while it is read is refused too.
// - CreateTextFile opens for writing the same way: without blocking, and only a regular file.
// - SameFile compares two paths by device and inode when both exist (a second name, a symbolic
//   link or "./" in front still match), else by their normalised absolute paths.
// - FolderLock (FolderLock.h) holds an flock lock on a file in a folder for its own lifetime.
// - QuoteValue (Quote.h) puts an outside value into a message, at most 80 characters of it.
//
// Errors are returned as one line of text that starts with the quoted path ('keys.txt': ...), for
// the caller to print or log; nothing here throws or writes to the log itself.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

// The whole text of the regular file at `path`, at most `maxBytes` long; nullopt with `error`
// ("'keys': is a folder; only a regular file can be read") otherwise.
std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& error);

// A regular file at `path` opened for writing from its start (created when missing), or null with
// `error`. Opened without blocking, so a FIFO with no reader is refused at once rather than
// waited on; a folder or a device is refused by its kind.
std::FILE* CreateTextFile(const std::string& path, std::string& error);

// True when `a` and `b` name the same file (see above).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace platform
