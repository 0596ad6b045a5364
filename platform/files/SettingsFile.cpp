#include "platform/files/SettingsFile.h"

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
  for (std::size_t pos = 0; pos < text.size();) {
    ++number;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    auto problem = [&](const std::string& what) {
      file.problems_.push_back(Where(name, number) + ": " + what + "; the line is skipped");
    };
    const std::size_t eq = line.find('=');
    const std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(line.substr(0, eq));
    bool goodKey = !key.empty();
    for (const char c : key) goodKey = goodKey && KeyChar(c);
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

std::optional<SettingsFile> SettingsFile::Read(const std::string& path, std::string& error) {
  error.clear();
  std::error_code ec;
  // Not there at all (a dangling link counts as there: reading it says what is wrong).
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return SettingsFile{};
  const std::optional<std::string> text = ReadTextFile(path, kMaxBytes, error);
  if (!text) return std::nullopt;
  return Parse(*text, path);
}

std::string SettingsFile::Where(std::string_view name, int line) {
  std::string shown(name);
  if (name.size() > kQuotedChars) {
    std::size_t from = name.size() - (kQuotedChars - 3);
    // Not in the middle of a character.
    while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
    shown = "..." + std::string(name.substr(from));
  }
  return QuoteValue(shown) + " line " + std::to_string(line);
}

const SettingsEntry* SettingsFile::Find(std::string_view key) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

}  // namespace platform
