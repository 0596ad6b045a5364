/*
 * Tests the small file helpers: quoting a value for a message, reading a text file under a size
 * cap, telling whether two paths mean one file, and locking a folder. Tests that touch the disk
 * build what they need in a fresh folder from Folder, filled through Write. The refusal cases
 * check the wording of the error as well as the failure, since the message has to tell the user
 * which path is wrong and why.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FolderLock.h"
#include "platform/files/Quote.h"
#include "platform/files/TextFile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// An unset or empty variable falls back to /tmp. What an earlier run with the same process id left
// behind is removed first, so the folder starts empty.
std::string Folder(const std::string& name) {
  const char* base = std::getenv("TOYRACE_TEST_TMP");
  const fs::path p = fs::path(base && *base ? base : "/tmp") / ("files-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next line runs. Binary mode keeps line ends as given.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(QuoteValue, KeepsShortValuesAndCutsLongOnesAtACharacter) {
  struct Case {
    std::string value;
    std::string quoted;
  };
  // 80 characters is the longest value kept whole; one more and it is cut and gets three dots.
  const std::string e80(80, 'e');
  // 81 characters but 162 bytes. The cut goes by characters, so 80 of them, 160 bytes, remain; a
  // cut at 80 bytes would keep only 40.
  const std::string accents = [] {
    std::string s;
    for (int i = 0; i < 81; ++i) s += "\xc3\xa9";  // é, two bytes each
    return s;
  }();
  // Control characters turn into question marks. The last expected text is written in two pieces
  // because two question marks followed by a quote would form a trigraph.
  const Case cases[] = {
      {"Upp", "'Upp'"},
      {"", "''"},
      {e80, "'" + e80 + "'"},
      {e80 + "f", "'" + e80 + "...'"},
      {std::string(3'000'000, 'x'), "'" + std::string(80, 'x') + "...'"},
      {accents, "'" + accents.substr(0, 160) + "...'"},
      {"two\nlines\t\x1b", "'two?lines?" "?'"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteValue(c.value), c.quoted) << c.value.substr(0, 20);
  EXPECT_EQ(QuoteValue("Upp", '"'), "\"Upp\"");
}

TEST(ReadTextFile, ReadsARegularFileUpToTheCap) {
  const std::string dir = Folder("read");
  Write(dir + "/small.txt", "0.5 down UpArrow\n");
  Write(dir + "/full.txt", std::string(64, 'a'));
  std::string error;
  EXPECT_EQ(ReadTextFile(dir + "/small.txt", 64, error), "0.5 down UpArrow\n") << error;
  // The cap is inclusive: 64 bytes pass, and the 65 of over.txt in the next test do not.
  EXPECT_EQ(ReadTextFile(dir + "/full.txt", 64, error), std::string(64, 'a')) << error;
  Write(dir + "/empty.txt", "");
  // An empty file is a successful read of an empty string, distinct from the empty result of a
  // failure.
  EXPECT_EQ(ReadTextFile(dir + "/empty.txt", 64, error), "") << error;
}

TEST(ReadTextFile, RefusesWhatIsNotAFileOrTooLargeWithoutWaiting) {
  const std::string dir = Folder("refuse");
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  Write(dir + "/over.txt", std::string(65, 'a'));
  {
    // A file of gigabytes, sparse so that the test writes nothing: refused by its size alone.
    std::ofstream(dir + "/huge.bin").close();
    fs::resize_file(dir + "/huge.bin", 4ull << 30);
  }
  struct Case {
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {dir, "is a folder"},
      {dir + "/fifo", "is a pipe"},  // no writer: opening must not wait for one
      {"/dev/zero", "is a character device"},
      {dir + "/over.txt", "larger than 64 bytes"},
      {dir + "/huge.bin", "larger than 64 bytes"},
      {dir + "/none.txt", "cannot open the file"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadTextFile(c.path, 64, error)) << c.path;
    // The message opens with the quoted path, then the reason.
    EXPECT_EQ(error.rfind(QuoteValue(c.path) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  // With a cap of 16 << 20 bytes the message gives the limit in MB instead of a long byte count.
  EXPECT_FALSE(ReadTextFile(dir + "/huge.bin", 16u << 20, error));
  EXPECT_NE(error.find("larger than 16 MB"), std::string::npos) << error;
}

TEST(SameFile, MatchesOneFileUnderTwoNamesAndPathsOfFilesNotThereYet) {
  const std::string dir = Folder("same");
  Write(dir + "/a.txt", "a");
  // Same contents as a.txt, to show that it is the file that counts and not what is in it.
  Write(dir + "/b.txt", "a");
  fs::create_symlink(dir + "/a.txt", dir + "/link.txt");
  // Has to exist, or a path through sub/.. could not be resolved on disk.
  fs::create_directories(dir + "/sub");
  EXPECT_TRUE(SameFile(dir + "/a.txt", dir + "/a.txt"));
  EXPECT_TRUE(SameFile(dir + "/a.txt", dir + "/link.txt"));
  EXPECT_TRUE(SameFile(dir + "/a.txt", dir + "/sub/../a.txt"));
  EXPECT_FALSE(SameFile(dir + "/a.txt", dir + "/b.txt"));
  EXPECT_TRUE(SameFile(dir + "/new.txt", dir + "/sub/../new.txt"));
  EXPECT_FALSE(SameFile(dir + "/new.txt", dir + "/a.txt"));
}

TEST(FolderLock, OneHolderAtATimeUntilItLetsGo) {
  const std::string dir = Folder("lock") + "/profile";  // created by the first Acquire
  FolderLock::Failure failure{};
  std::string error;
  {
    auto first = FolderLock::Acquire(dir, "lock", failure, error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(fs::exists(dir + "/lock"));
    // Asked from the same process, which must be refused just as another process would be.
    auto second = FolderLock::Acquire(dir, "lock", failure, error);
    EXPECT_FALSE(second);
    EXPECT_EQ(failure, FolderLock::Failure::InUse);
    EXPECT_EQ(error, dir + " is in use");
    // Moved, the lock is still held.
    FolderLock kept = std::move(*first);
    EXPECT_FALSE(FolderLock::Acquire(dir, "lock", failure, error));
  }
  EXPECT_TRUE(FolderLock::Acquire(dir, "lock", failure, error)) << error;
}

TEST(FolderLock, AFolderThatCannotBeMadeIsUnusable) {
  const std::string dir = Folder("unusable");
  // A plain file stands where a parent folder would be needed, so the folder cannot be created,
  // whatever the user's rights.
  Write(dir + "/file", "x");
  FolderLock::Failure failure{};
  std::string error;
  EXPECT_FALSE(FolderLock::Acquire(dir + "/file/profile", "lock", failure, error));
  EXPECT_EQ(failure, FolderLock::Failure::Unusable);
  EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
}
