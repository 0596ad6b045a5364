#pragma once
// StringTables: one language's texts, read from its language file. The file is plain text that
// a translator edits by hand:
//
//     # a comment line
//     [Power Menu]
//     English key = the text in this language
//
// A "[Name]" line starts a table. In an entry line the key is everything before the first " = "
// and the text everything after it, both trimmed; a "\n" in a text (or in a key, for a text of
// two lines) is a line break. Blank lines and comment lines are skipped.
//
// Reading never fails: a line that is none of these (no " = ", an entry before any table, an
// empty key or text) and a key given twice in one table are each reported as one warning naming
// the file and the line, and left out (the first of a duplicated key counts), so the game shows
// the English key for them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StringTables {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  // The tables of `text`, the content of the file `fileName` (named in the warnings).
  static StringTables Parse(std::string_view text, std::string_view fileName, std::vector<std::string>& warnings);

  // The text of `key` in `table`; nullptr when the file has none.
  const std::string* Find(std::string_view table, std::string_view key) const;
  // Every table by name.
  const std::map<std::string, Table, std::less<>>& tables() const { return tables_; }
  // The number of entries over all tables.
  std::size_t size() const;

 private:
  std::map<std::string, Table, std::less<>> tables_;
};

}  // namespace game
