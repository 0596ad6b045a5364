/*
 * Parses a text file of [table] headers and "key = text" entries into tables, then looks texts up
 * by table and key. Parse goes line by line and remembers the current table, so an entry belongs
 * to the last header above it. A bad line is skipped with a warning that names the file and line,
 * and parsing goes on.
 */
#include "saves/StringTables.h"

namespace game {

namespace {

// Parse cuts lines at '\n' alone, so '\r' is trimmed here to let files with CRLF line ends read
// the same.
std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The two characters "\n" of a text become a line break.
std::string LineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash before another character, or at the very end, is copied unchanged.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

StringTables StringTables::Parse(std::string_view text, std::string_view fileName, std::vector<std::string>& warnings) {
  StringTables out;
  Table* table = nullptr;
  std::size_t lineNumber = 0;
  const auto warn = [&](const std::string& why) {
    warnings.push_back(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + why);
  };
  // A byte-order mark some editors write before the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      const std::string_view name = Trim(line.substr(1, line.size() - 2));
      if (name.empty()) {
        warn("a table needs a name between [ and ]; its entries are left out");
        // Keeps the entries that follow from landing in the previous table; each of them gets its
        // own warning.
        table = nullptr;
        continue;
      }
      // A name seen before finds its table again, so two sections with one name are merged.
      table = &out.tables_[std::string(name)];
      continue;
    }
    // Searched in the untrimmed line: trimming "key = " would cut the separator's last space, and
    // the warning would no longer say that the text is missing. The first separator counts, so "a
    // = b = c" gives key "a" and text "b = c".
    const std::size_t sep = raw.find(" = ");
    if (sep == std::string_view::npos) {
      warn("not an entry (\"key = text\"), a [table] or a # comment; left out");
      continue;
    }
    const std::string_view key = Trim(raw.substr(0, sep));
    const std::string_view value = Trim(raw.substr(sep + 3));
    if (!table) {
      warn("the entry \"" + std::string(key) + "\" comes before any [table]; left out");
      continue;
    }
    if (key.empty() || value.empty()) {
      warn(key.empty() ? "an entry with no key; left out" : "the entry \"" + std::string(key) + "\" has no text; left out");
      continue;
    }
    // Keys are converted too, so Find must be given a real line break, not the two characters.
    // emplace leaves an entry that is already there untouched.
    if (!table->emplace(LineBreaks(key), LineBreaks(value)).second)
      warn("the key \"" + std::string(key) + "\" is given twice in its table; the first one counts");
  }
  return out;
}

// The result points into this object and must not be used after it is gone. Null means that either
// the table or the key is missing.
const std::string* StringTables::Find(std::string_view table, std::string_view key) const {
  const auto t = tables_.find(table);
  if (t == tables_.end()) return nullptr;
  const auto e = t->second.find(key);
  return e == t->second.end() ? nullptr : &e->second;
}

// Counts entries over the tables, so a header with nothing under it adds 0.
std::size_t StringTables::size() const {
  std::size_t n = 0;
  for (const auto& [name, table] : tables_) n += table.size();
  return n;
}

}  // namespace game
