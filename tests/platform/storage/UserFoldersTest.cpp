// Where saved progress and screenshots go, read from a test's own environment.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/storage/UserFolders.h"
#include "tests/platform/storage/TempDir.h"

using platform::DateTime;
using platform::UserFolders;
using testing_storage::TempDir;

namespace {

// The lambda holds its own copy of the map, so callers may pass a temporary. The returned pointers
// lead into that copy and last only as long as it does. Unset gives nullptr and set-but-empty
// gives "", as with getenv, and the cases below rely on the difference.
UserFolders::EnvLookup EnvOf(const std::map<std::string, std::string>& vars) {
  return [vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next call reads it.
void Write(const std::string& file, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file) << text;
}

struct FolderCase {
  std::map<std::string, std::string> env;
  std::string expected;
};

}  // namespace

// An empty or relative XDG_DATA_HOME counts as unset and HOME decides. With neither, the result is
// a relative folder name, so progress still has somewhere to go.
TEST(UserFolders, DataFolderFollowsTheXdgRules) {
  const FolderCase cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ann"}}, "/data/toyrace"},
      {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/toyrace"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/toyrace"},
      {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/toyrace"},  // ignored
      {{}, "toyrace-profile"},
  };
  for (const FolderCase& c : cases) EXPECT_EQ(UserFolders::DataFolder(EnvOf(c.env)), c.expected);
}

// Differs from the data folder in its last case: without a home the answer is empty, even though
// XDG_DATA_HOME is set. Callers must be ready for that.
TEST(UserFolders, ConfigFolderFollowsTheXdgRules) {
  const FolderCase cases[] = {
      {{{"XDG_CONFIG_HOME", "/conf"}, {"HOME", "/home/ann"}}, "/conf/toyrace"},
      {{{"HOME", "/home/ann"}}, "/home/ann/.config/toyrace"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.config/toyrace"},
      {{{"XDG_CONFIG_HOME", "relative/dir"}, {"HOME", "/home/ann"}}, "/home/ann/.config/toyrace"},  // ignored
      {{{"XDG_DATA_HOME", "/data"}}, ""},  // no home: no settings at all, never the working folder
  };
  for (const FolderCase& c : cases) EXPECT_EQ(UserFolders::ConfigFolder(EnvOf(c.env)), c.expected);
}

TEST(UserFolders, PicturesFolderIsTheUsersNamedOneOrTheDataFolder) {
  TempDir home;
  const std::string h = home.path().string();
  struct Case {
    const char* what;
    std::string userDirs;  // contents of ~/.config/user-dirs.dirs; empty: no file
    std::map<std::string, std::string> env;
    bool makePictures;  // ~/Pictures exists
    std::string expected;
  };
  // The rows go from an explicitly named folder, through an existing ~/Pictures, to the last
  // resort, a screenshots folder inside the data folder. An entry that names the home folder
  // itself counts as having no pictures folder.
  const Case cases[] = {
      {"the environment names it", "", {{"XDG_PICTURES_DIR", "/shots"}}, false, "/shots/toyrace"},
      {"user-dirs names it", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {}, false,
       h + "/Bilder/toyrace"},
      {"an absolute user-dirs entry", "  XDG_PICTURES_DIR=\"/srv/pics\"\n", {}, false, "/srv/pics/toyrace"},
      {"no folder named: the usual one", "", {}, true, h + "/Pictures/toyrace"},
      {"set to home: no pictures folder", "XDG_PICTURES_DIR=\"$HOME/\"\n", {}, false,
       h + "/.local/share/toyrace/screenshots"},
      {"an entry of another form is not taken", "XDG_PICTURES_DIR=\"${HOME}/x\"\n", {}, false,
       h + "/.local/share/toyrace/screenshots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one home, so whatever an earlier one left must go first; a remaining
    // "Bilder" entry would decide the cases after it.
    std::filesystem::remove_all(home.path() / ".config");
    std::filesystem::remove_all(home.path() / "Pictures");
    if (!c.userDirs.empty()) Write(h + "/.config/user-dirs.dirs", c.userDirs);
    if (c.makePictures) std::filesystem::create_directories(home.path() / "Pictures");
    std::map<std::string, std::string> env = c.env;
    // HOME is added to every case here, so the rows list only what sets them apart.
    env["HOME"] = h;
    EXPECT_EQ(UserFolders::PicturesFolder(EnvOf(env)), c.expected);
  }
  // XDG_CONFIG_HOME moves the user-dirs file.
  Write(h + "/conf/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  EXPECT_EQ(UserFolders::PicturesFolder(EnvOf({{"HOME", h}, {"XDG_CONFIG_HOME", h + "/conf"}})), h + "/Fotos/toyrace");
}

TEST(UserFolders, AUserDirsFileThatIsAPipeIsPassedOverWithoutWaiting) {
  TempDir home;
  const std::string h = home.path().string();
  std::filesystem::create_directories(home.path() / ".config");
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
  // Code that simply opened the file would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((h + "/.config/user-dirs.dirs").c_str(), 0600), 0);
  EXPECT_EQ(UserFolders::PicturesFolder(EnvOf({{"HOME", h}})), h + "/.local/share/toyrace/screenshots");
}

TEST(UserFolders, ScreenshotNamesAreDatedAndNeverOverwrite) {
  TempDir dir;
  const std::string folder = dir.File("shots/toyrace");
  const DateTime at(2026, 12, 23, 9, 5, 7);
  std::string error;
  const std::string first = UserFolders::NewScreenshotPath(folder, at, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(first, folder + "/toyrace-2026-12-23_09-05-07.png");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // NewScreenshotPath makes the folder but only proposes a name. The file has to exist before the
  // same second yields the "-2" name.
  Write(first, "png");
  const std::string second = UserFolders::NewScreenshotPath(folder, at, error);
  EXPECT_EQ(second, folder + "/toyrace-2026-12-23_09-05-07-2.png");
  // A folder that cannot be made (a file is in the way) is an error, not a path.
  Write(dir.File("blocked"), "x");
  // "blocked" is a file, so no folder can be made beneath it. The empty path is the sign of
  // failure and error carries the reason.
  EXPECT_EQ(UserFolders::NewScreenshotPath(dir.File("blocked/toyrace"), at, error), "");
  EXPECT_NE(error.find("cannot make the screenshot folder"), std::string::npos) << error;
}
