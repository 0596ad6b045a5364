/*
 * Parses settings text into entries and problems, and rewrites chosen keys in such text without
 * disturbing the rest. Read and Write both get the old text through ReadTextFile; Read hands it to
 * Parse, while Write passes it to WithValues and swaps the result in by renaming a finished
 * temporary file. Parse and WithValues split lines separately, so a change to what counts as a key
 * or a comment has to be made in both. KeyChar and HasControl are the shared tests that keep
 * written lines readable by Parse.
 */
#include "platform/files/SettingsFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files/Quote.h"
#include "platform/files/TextFile.h"

namespace platform {

namespace {

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

bool KeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// pass for a value below 0x20. A tab is let through because Parse accepts one inside a value.
bool HasControl(std::string_view s) {
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) return true;
  }
  return false;
}

}  // namespace

SettingsFile SettingsFile::Parse(std::string_view text, const std::string& name) {
  SettingsFile file;
  // A byte-order mark some editors put first.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  // Setting pos to end + 1 ends the loop with or without a final newline: "a=1" and "a=1\n" both
  // leave pos at 4 after one line, so no empty extra line is counted.
  for (std::size_t pos = 0; pos < text.size();) {
    ++number;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = Trim(raw);
    // Skipped before the checks below, so a control character inside a comment is not reported as
    // a problem.
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    auto problem = [&](const std::string& what) {
      file.problems_.push_back(Where(name, number) + ": " + what + "; the line is skipped");
    };
    // The first '=' splits the line, so "a = b=c" gives the key "a" and the value "b=c".
    const std::size_t eq = line.find('=');
    const std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(line.substr(0, eq));
    bool goodKey = !key.empty();
    for (const char c : key) goodKey = goodKey && KeyChar(c);
    // The order picks the one problem reported for a line. A line without '=' also has an empty
    // key, so that case must come before the bad key test to get its own message.
    if (HasControl(line))
      problem("it holds a control character");
    else if (eq == std::string_view::npos)
      problem("not a 'key = value' line: " + QuoteValue(line));
    else if (!goodKey)
      problem("the key " + QuoteValue(key) + " is not a setting's name (letters, digits, '_', '-', '.')");
    else
      file.entries_.push_back(SettingsEntry{number, std::string(key), std::string(Trim(line.substr(eq + 1)))});
  }
  return file;
}

// Clearing error first lets a caller tell a missing file (empty settings, empty error) from a
// failed read (nullopt, error filled by ReadTextFile).
std::optional<SettingsFile> SettingsFile::Read(const std::string& path, std::string& error) {
  error.clear();
  std::error_code ec;
  // Not there at all (a dangling link counts as there: reading it says what is wrong).
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return SettingsFile{};
  const std::optional<std::string> text = ReadTextFile(path, kMaxBytes, error);
  if (!text) return std::nullopt;
  return Parse(*text, path);
}

std::optional<std::string> SettingsFile::WithValues(std::string_view text, const std::vector<Value>& values) {
  // Every pair is checked before any text is built, so one bad pair refuses the whole call.
  // HasControl catches line breaks, which would let a value spill into a line of its own; tabs are
  // refused here although Parse would read them.
  for (const Value& v : values) {
    bool goodKey = !v.key.empty();
    for (const char c : v.key) goodKey = goodKey && KeyChar(c);
    if (!goodKey || HasControl(v.value) || v.value.find('\t') != std::string::npos) return std::nullopt;
  }
  // Kept by position in values, not by key: if values holds a key twice, the first replaces the
  // existing lines and the second is added at the end, where Find takes it as the last.
  std::vector<bool> written(values.size(), false);
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    const bool lastLine = end == std::string_view::npos;
    if (lastLine) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    // The '\r' is dropped only for matching, since Trim removes just spaces and tabs. raw keeps
    // it, so an untouched line goes out byte for byte and a replaced one gets its '\r' back.
    const std::string_view line = Trim(raw.substr(0, raw.size() - (!raw.empty() && raw.back() == '\r' ? 1 : 0)));
    const std::size_t eq = line.find('=');
    bool replaced = false;
    if (!line.empty() && line.front() != '#' && line.front() != ';' && eq != std::string_view::npos) {
      const std::string_view key = Trim(line.substr(0, eq));
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].key != key) continue;
        out += values[i].key + " = " + values[i].value + (!raw.empty() && raw.back() == '\r' ? "\r" : "");
        written[i] = replaced = true;
        break;
      }
    }
    if (!replaced) out += raw;
    if (!lastLine) out += '\n';
  }
  // Without this, a new key would be glued to an unfinished last line: "a = 1" followed by "b = 2"
  // would become "a = 1b = 2". Empty text stays empty.
  if (!out.empty() && out.back() != '\n') out += '\n';
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!written[i]) out += values[i].key + " = " + values[i].value + "\n";
  return out;
}

bool SettingsFile::Write(const std::string& path, const std::vector<Value>& values, std::string& error) {
  namespace fs = std::filesystem;
  error.clear();
  std::string old;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) {
    const std::optional<std::string> text = ReadTextFile(path, kMaxBytes, error);
    // An existing file that cannot be read stops the write. Going on with empty old text would
    // replace the player's other settings with only the given values.
    if (!text) return false;
    old = *text;
  }
  const std::optional<std::string> text = WithValues(old, values);
  if (!text) {
    error = QuoteValue(path) + ": a setting's name or value cannot be written";
    return false;
  }
  // A settings file that is a link (kept with the player's other dotfiles) stays one: the file
  // it names is the one replaced.
  fs::path target(path);
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    // canonical follows the whole chain of links, so the temporary file is made beside the real
    // file and the rename does not replace the link.
    target = fs::canonical(target, ec);
    if (ec) {
      error = QuoteValue(path) + ": the settings could not be written: " + ec.message();
      return false;
    }
  }
  // A failure here is not tested, because a folder still missing makes CreateTextFile fail and set
  // error.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The same folder as the target keeps both names on one file system in the ordinary case, which
  // rename needs.
  const std::string temp = target.string() + ".new";
  fs::remove(temp, ec);  // what a crashed write left, or a link planted there: never written through
  std::FILE* f = CreateTextFile(temp, error);
  if (!f) return false;
  const bool wrote = std::fwrite(text->data(), 1, text->size(), f) == text->size();
  // fclose writes out what is still buffered, so a full disk may show only here. It runs even
  // after a short fwrite, so the stream is closed either way.
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !closed) {
    fs::remove(temp, ec);
    error = QuoteValue(path) + ": the settings could not be written";
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    // The message is taken before the remove below, which reuses ec and would overwrite the
    // reason.
    error = QuoteValue(path) + ": the settings could not be written: " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

std::string SettingsFile::Where(std::string_view name, int line) {
  std::string shown(name);
  if (name.size() > kQuotedChars) {
    // Three characters are left for the dots. With kQuotedChars at 80, a 100-byte name is cut at
    // byte 23, and its last 77 bytes plus "..." make 80.
    std::size_t from = name.size() - (kQuotedChars - 3);
    // Not in the middle of a character.
    while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
    shown = "..." + std::string(name.substr(from));
  }
  return QuoteValue(shown) + " line " + std::to_string(line);
}

const SettingsEntry* SettingsFile::Find(std::string_view key) const {
  // Searching from the back makes the later of two equal keys win. The pointer is into entries_,
  // so it is valid only while this SettingsFile lives and is not changed.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

}  // namespace platform
