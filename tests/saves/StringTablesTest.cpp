// A language file read into its tables: entries, comments, line breaks, and every kind of broken
// line reported with its file and line and left out, so the English key shows for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saves/StringTables.h"

using game::StringTables;

namespace {

TEST(StringTables, EntriesAreKeyAndTextAroundTheFirstSeparator) {
  // The input gathers the forms a good file may take: a byte order mark before a comment, spaces
  // around key and text, a \r\n ending and an empty line. A backslash followed by n becomes a line
  // break in keys and texts alike. "Score = a = b" splits at the first separator, which leaves "a
  // = b" as the text.
  const std::string text =
      "\xEF\xBB\xBF# a translator's note\n"
      "[Power Menu]\n"
      "Play = Spielen\n"
      "  Back   =   Zurück  \r\n"
      "\n"
      "Score = a = b\n"
      "[Long Sentence]\n"
      "Two lines = eins\\nzwei\n"
      "First\\nSecond = Erste\\nZweite\n"
      "Play = Los\n";
  std::vector<std::string> warnings;
  const StringTables t = StringTables::Parse(text, "de.txt", warnings);
  // front() is evaluated only when the expectation fails, and then the list has an entry.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  struct Case {
    const char* table;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Power Menu", "Play", "Spielen"},     {"Power Menu", "Back", "Zurück"},  {"Power Menu", "Score", "a = b"},
      {"Long Sentence", "Two lines", "eins\nzwei"}, {"Long Sentence", "Play", "Los"},
      {"Long Sentence", "First\nSecond", "Erste\nZweite"},
  };
  for (const Case& c : cases) {
    const std::string* found = t.Find(c.table, c.key);
    ASSERT_NE(found, nullptr) << c.table << " / " << c.key;
    EXPECT_EQ(*found, c.expected) << c.table << " / " << c.key;
  }
  // A key belongs to its own table: "Two lines" is not found through another one, and an unknown
  // table gives nullptr too.
  EXPECT_EQ(t.Find("Power Menu", "Two lines"), nullptr);
  EXPECT_EQ(t.Find("Car Menu", "Play"), nullptr);
  // "Play" counts twice, once for each table that holds it.
  EXPECT_EQ(t.size(), 6u);
}

TEST(StringTables, BrokenLinesAreReportedWithTheirLineAndLeftOut) {
  struct Case {
    const char* text;
    const char* warning;  // the start of the one warning expected
    const char* table;    // an entry that must (still) be there, or nullptr
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Play = Spielen\n[Power Menu]\nBack = Zurück\n", "f.txt:1: the entry \"Play\" comes before any [table]",
       "Power Menu", "Back", "Zurück"},
      {"[Power Menu]\nPlay Spielen\nBack = Zurück\n", "f.txt:2: not an entry", "Power Menu", "Back", "Zurück"},
      {"[Power Menu]\nPlay=Spielen\n", "f.txt:2: not an entry", nullptr, nullptr, nullptr},
      {"[Power Menu]\nPlay = \n", "f.txt:2: the entry \"Play\" has no text", nullptr, nullptr, nullptr},
      {"[Power Menu]\n = Spielen\n", "f.txt:2: an entry with no key", nullptr, nullptr, nullptr},
      {"[Power Menu]\nPlay = Spielen\n\nPlay = Los\n", "f.txt:4: the key \"Play\" is given twice", "Power Menu", "Play",
       "Spielen"},
      {"[]\n# nothing more\n", "f.txt:1: a table needs a name", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    const StringTables t = StringTables::Parse(c.text, "f.txt", warnings);
    ASSERT_EQ(warnings.size(), 1u) << c.text;
    // Searching from position 0 with rfind can match only at the start, so this tests a prefix,
    // and the warning may say more after it.
    EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
    if (c.table) {
      const std::string* found = t.Find(c.table, c.key);
      ASSERT_NE(found, nullptr) << c.text;
      EXPECT_EQ(*found, c.expected);
    } else {
      // These texts hold no good entry, so the broken line must not have left a "Play" behind.
      EXPECT_EQ(t.Find("Power Menu", "Play"), nullptr) << c.text;
    }
  }
}

TEST(StringTables, AFileWithoutAnEndingLineBreakKeepsItsLastEntry) {
  std::vector<std::string> warnings;
  const StringTables t = StringTables::Parse("[Car Menu]\nRed Roadster = Roter Flitzer", "de.txt", warnings);
  ASSERT_NE(t.Find("Car Menu", "Red Roadster"), nullptr);
  EXPECT_EQ(*t.Find("Car Menu", "Red Roadster"), "Roter Flitzer");
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
