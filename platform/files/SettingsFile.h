#pragma once
// SettingsFile: a desktop settings file of plain "key = value" lines, such as the game's
// $XDG_CONFIG_HOME/toyrace/settings.ini (the folder: UserFolders::ConfigFolder).
//
//   # the world-time service
//   world_time_url = https://time.example.net
//
// Rules
// - One setting a line: a key of letters, digits, '_', '-' and '.', an '=', and the value; spaces
//   and tabs around both are dropped. A value may be empty and may hold '=' and '#'.
// - A line whose first character after any spaces is '#' (or ';') is a comment; blank lines are
//   skipped. A comment is a line of its own: "key = value # note" keeps "value # note" as the
//   value, since an address or a path may hold a '#'.
// - A line that is none of these (no '=', an empty or odd key, a control character) is a problem,
//   noted with its line number ("'settings.ini' line 4: ...") and skipped; the rest still counts.
//   The same key twice: the later line wins.
// - The file is read only when it is a regular file of at most kMaxBytes (TextFile.h); a file
//   that is not there is an empty one, not an error. Nothing in it is run or expanded: no
//   variables, no '~', no includes. Values are text; what they mean is the caller's business.
//
// Writing (the game's own choices, such as its window size): WithValues gives the file's text
// with each given key set, every other line (comments, blank lines, other settings, even lines
// that are problems) kept as it was: a key already there has its value replaced on its own line
// (every line of it, so the last still wins), a new key is added at the end. Write does that to
// the file at `path` through a new file renamed over it, so a crash leaves the old file or the new
// one, never half of one; the folder is made when missing, and a file that is a link stays one
// (the file it names is replaced). A key must be a setting's name and a
// value one line without control characters, else nothing is written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SettingsEntry {
  int line = 0;  // from 1
  std::string key;
  std::string value;
};

class SettingsFile {
 public:
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  // The settings in `text`; `name` names the file in problems.
  static SettingsFile Parse(std::string_view text, const std::string& name);
  // The settings of the file at `path`: empty when it does not exist; nullopt with `error` set
  // when it exists but cannot be read (a folder, too large, no permission).
  static std::optional<SettingsFile> Read(const std::string& path, std::string& error);

  struct Value {
    std::string key;
    std::string value;
  };
  // `text` with `values` set (see Writing above); nullopt when a key or value cannot be written.
  static std::optional<std::string> WithValues(std::string_view text, const std::vector<Value>& values);
  // Sets `values` in the file at `path`; false with `error` set when it cannot.
  static bool Write(const std::string& path, const std::vector<Value>& values, std::string& error);

  // "'settings.ini' line 4", the start of a problem's text: a long path is quoted by its end
  // ("'.../toyrace/settings.ini'"), where the file's own name is.
  static std::string Where(std::string_view name, int line);

  // The last entry of `key`, or null.
  const SettingsEntry* Find(std::string_view key) const;
  const std::vector<SettingsEntry>& entries() const { return entries_; }
  // One line for each line skipped, in order.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<SettingsEntry> entries_;
  std::vector<std::string> problems_;
};

}  // namespace platform
