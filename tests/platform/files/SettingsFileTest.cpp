// The desktop settings file: which lines are settings, which are skipped and where, and what
// reading the file refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/SettingsFile.h"
#include "tests/platform/storage/TempDir.h"

using platform::SettingsEntry;
using platform::SettingsFile;

namespace {

// One setting as the parser should report it; lines count from 1.
struct Expected {
  int line;
  const char* key;
  const char* value;
};

}  // namespace

TEST(SettingsFile, LinesAreSettingsCommentsOrSkippedWithTheirNumber) {
  const struct {
    const char* name;
    std::string text;
    std::vector<Expected> entries;
    std::vector<std::string> problems;  // the start of each problem after the file's name
  } cases[] = {
      {"an empty file", "", {}, {}},
      {"comments and blank lines", "# world time\n\n   ; old style\n \t \n", {}, {}},
      {"one setting", "world_time_url = https://127.0.0.1:8443\n", {{1, "world_time_url", "https://127.0.0.1:8443"}}, {}},
      {"spaces, tabs and a CRLF end", "  ca_bundle\t=\t /etc/my certs/ca.pem  \r\n", {{1, "ca_bundle", "/etc/my certs/ca.pem"}}, {}},
      {"an empty value", "world_time_url =\n", {{1, "world_time_url", ""}}, {}},
      {"'=' and '#' inside a value", "k = a=b # c\n", {{1, "k", "a=b # c"}}, {}},
      {"no newline at the end", "a.b-c_1=2", {{1, "a.b-c_1", "2"}}, {}},
      {"a byte-order mark first", "\xEF\xBB\xBFkey = v\n", {{1, "key", "v"}}, {}},
      {"line numbers count every line",
       "# header\n\nnot a setting\r\nk = v\n = no key\nbad key = x\nk2 = a\x01z\nlast = 1\n",
       {{4, "k", "v"}, {8, "last", "1"}},
       {" line 3: not a 'key = value' line", " line 5: the key '' is not", " line 6: the key 'bad key' is not",
        " line 7: it holds a control character"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsFile f = SettingsFile::Parse(c.text, "settings.ini");
    // The sizes are asserted before the loops index both lists side by side; a mismatch ends the
    // whole test, not just this case.
    ASSERT_EQ(f.entries().size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(f.entries()[i].line, c.entries[i].line);
      EXPECT_EQ(f.entries()[i].key, c.entries[i].key);
      EXPECT_EQ(f.entries()[i].value, c.entries[i].value);
    }
    ASSERT_EQ(f.problems().size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      // rfind at position 0 pins the start of the message, file name and line number included, and
      // leaves the rest of the wording free.
      EXPECT_EQ(f.problems()[i].rfind("'settings.ini'" + c.problems[i], 0), 0u) << f.problems()[i];
      EXPECT_NE(f.problems()[i].find("skipped"), std::string::npos) << f.problems()[i];
    }
  }
}

TEST(SettingsFile, TheLaterOfTwoLinesForOneKeyWins) {
  const SettingsFile f = SettingsFile::Parse("k = first\nother = x\nk = second\n", "s.ini");
  const SettingsEntry* e = f.Find("k");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->value, "second");
  // The line reported is that of the winning entry, not of the first one with the key.
  EXPECT_EQ(e->line, 3);
  EXPECT_EQ(f.Find("missing"), nullptr);
}

TEST(SettingsFile, AMissingFileIsEmptyAndAnUnreadableOneIsAnError) {
  testing_storage::TempDir dir;
  std::string error;
  const auto missing = SettingsFile::Read(dir.File("settings.ini"), error);
  // No file yet is the normal state of a new installation, so it reads as empty settings and
  // leaves no error.
  ASSERT_TRUE(missing) << error;
  EXPECT_TRUE(missing->entries().empty());
  EXPECT_TRUE(error.empty());

  testing_storage::WriteAll(dir.File("good.ini"), "world_time_url = https://a\n");
  const auto good = SettingsFile::Read(dir.File("good.ini"), error);
  ASSERT_TRUE(good) << error;
  ASSERT_TRUE(good->Find("world_time_url"));

  std::filesystem::create_directories(dir.File("folder.ini"));
  // One byte over the limit. It is all one comment, so only its size can be the reason for
  // refusing it.
  testing_storage::WriteAll(dir.File("large.ini"), std::string(SettingsFile::kMaxBytes + 1, '#'));
  // The link exists but its target does not. This is an error, unlike a missing file, so a broken
  // link does not pass silently for empty settings.
  std::filesystem::create_symlink(dir.File("nowhere.ini"), dir.File("dangling.ini"));
  const struct {
    const char* file;
    const char* error;
  } refused[] = {
      {"folder.ini", "a folder"},
      {"large.ini", "larger than"},
      {"dangling.ini", "cannot open"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.file);
    EXPECT_FALSE(SettingsFile::Read(dir.File(r.file), error));
    EXPECT_NE(error.find(r.error), std::string::npos) << error;
  }
}

TEST(SettingsFile, AProblemInAFileDeepDownNamesTheFileByItsEnd) {
  // Some 155 characters long, with two-byte letters near the end. The message drops the front and
  // keeps the tail, the part that tells the user which file it is.
  const std::string deep = "/home/ann/" + std::string(120, 'd') + "/\xC3\xA9t\xC3\xA9/toyrace/settings.ini";
  const SettingsFile f = SettingsFile::Parse("\n\nnot a setting\n", deep);
  ASSERT_EQ(f.problems().size(), 1u);
  const std::string& p = f.problems()[0];
  EXPECT_EQ(p.rfind("'...", 0), 0u) << p;
  EXPECT_NE(p.find("/toyrace/settings.ini' line 3: "), std::string::npos) << p;
  // A short path is quoted whole, without the dots.
  EXPECT_EQ(SettingsFile::Where("short.ini", 7), "'short.ini' line 7");
}

TEST(SettingsFile, WritingSetsItsKeysAndKeepsEveryOtherLine) {
  using V = SettingsFile::Value;
  // A key already present is rewritten on its own line in the form key = value, which also drops
  // odd spacing such as that of window_width=800. A key not present is added at the end, after a
  // newline if the text lacks one. Both lines of a doubled key change, so the old value cannot
  // return if one of them is deleted later.
  const struct {
    const char* name;
    std::string text;
    std::vector<V> values;
    std::string written;
  } cases[] = {
      {"an empty file", "", {{"window_width", "1280"}}, "window_width = 1280\n"},
      {"comments, blank lines and other settings stay; a key there changes on its line",
       "# my settings\nworld_time_url = https://t.example\nwindow_width=800   \n\n; old style\n",
       {{"window_width", "1600"}, {"fullscreen", "true"}},
       "# my settings\nworld_time_url = https://t.example\nwindow_width = 1600\n\n; old style\nfullscreen = true\n"},
      {"no newline at the end", "a = 1", {{"b", "2"}}, "a = 1\nb = 2\n"},
      {"a skipped line and a commented-out key stay", "not a setting\n# window_width = 1\n",
       {{"window_width", "1920"}}, "not a setting\n# window_width = 1\nwindow_width = 1920\n"},
      {"a key twice: both lines change", "k = 1\nk = 2\n", {{"k", "3"}}, "k = 3\nk = 3\n"},
      {"CRLF lines keep their ends", "a = 1\r\nb = 2\r\n", {{"a", "5"}}, "a = 5\r\nb = 2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> out = SettingsFile::WithValues(c.text, c.values);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, c.written);
    // Reads the result back, so that what is written is also what the parser understands.
    const SettingsFile back = SettingsFile::Parse(*out, "settings.ini");
    for (const V& v : c.values) {
      ASSERT_TRUE(back.Find(v.key)) << v.key;
      EXPECT_EQ(back.Find(v.key)->value, v.value);
    }
  }
  // The parser would skip a line with such a key, so writing it is refused instead of losing the
  // value.
  EXPECT_FALSE(SettingsFile::WithValues("", {{"a b", "1"}})) << "not a setting's name";
  EXPECT_FALSE(SettingsFile::WithValues("", {{"a", "1\nb = 2"}})) << "a value of two lines would add a setting";
}

TEST(SettingsFile, WriteReplacesTheFileWholeAndMakesItsFolder) {
  testing_storage::TempDir dir;
  const std::string path = dir.File("toyrace/settings.ini");
  std::string error;
  // The toyrace folder does not exist yet, so this also tests that it is made.
  ASSERT_TRUE(SettingsFile::Write(path, {{"window_width", "1600"}}, error)) << error;
  // A longer file half-written by a crash lies beside it: it does not leak into the next write.
  testing_storage::WriteAll(path + ".new", std::string(500, 'x'));
  // Sets one key only; the window_width from the first write has to come through, which is why two
  // entries are expected below.
  ASSERT_TRUE(SettingsFile::Write(path, {{"fullscreen", "false"}}, error)) << error;
  const std::optional<SettingsFile> back = SettingsFile::Read(path, error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(back->problems().empty());
  ASSERT_EQ(back->entries().size(), 2u);
  EXPECT_EQ(back->Find("window_width")->value, "1600");
  EXPECT_EQ(back->Find("fullscreen")->value, "false");
  // The new text goes to the .new file first and then takes the place of the old one, so nothing
  // is left beside it.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  // A link left where the new file goes is never written through.
  testing_storage::WriteAll(dir.File("other.txt"), "keep me");
  // Following this link would overwrite other.txt with the settings.
  std::filesystem::create_symlink(dir.File("other.txt"), path + ".new");
  ASSERT_TRUE(SettingsFile::Write(path, {{"fullscreen", "true"}}, error)) << error;
  EXPECT_EQ(testing_storage::ReadAll(dir.File("other.txt")), "keep me");
  EXPECT_EQ(SettingsFile::Read(path, error)->Find("fullscreen")->value, "true");
  // A settings file that is a link stays a link; the file it names gets the change.
  const std::string real = dir.File("dotfiles.ini");
  testing_storage::WriteAll(real, "# mine\n");
  const std::string linked = dir.File("linked.ini");
  std::filesystem::create_symlink(real, linked);
  ASSERT_TRUE(SettingsFile::Write(linked, {{"window_width", "1920"}}, error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(linked));
  // The comment already in the target is kept and the setting added after it, as for an ordinary
  // file.
  EXPECT_EQ(testing_storage::ReadAll(real), "# mine\nwindow_width = 1920\n");
  std::filesystem::create_directories(dir.File("folder.ini"));
  // A folder in the file's place cannot be replaced: the write fails and says why.
  EXPECT_FALSE(SettingsFile::Write(dir.File("folder.ini"), {{"a", "1"}}, error));
  EXPECT_FALSE(error.empty());
}
