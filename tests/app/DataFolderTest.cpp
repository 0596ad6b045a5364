// The game's executable finds its data beside itself or in ../share/toyrace from its folder,
// whatever the working folder and wherever the build tree or the install is, and says in one line
// when the data is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/GameRun.h"

using testing_app::GameResult;
using testing_app::RunCommand;

namespace {

namespace fs = std::filesystem;

// Where a copied game keeps its data: nowhere, beside the executable as a build tree does
// (<dir>/game/data), in ../share/toyrace from the executable's folder as an install does
// (<dir>/share/toyrace), or in both.
enum class Data { kNone, kBeside, kInstalled, kBoth };

// The build's data folder copied to `to`; with `movedTrack`, plus a track of its own,
// "MovedTrack" (the first track under another scene name), which only that copy holds.
void CopyData(const fs::path& to, bool movedTrack) {
  const fs::path built = fs::path(testing_app::GamePath()).parent_path() / "data";
  fs::create_directories(to.parent_path());
  fs::copy(built, to, fs::copy_options::recursive);
  if (!movedTrack) return;
  std::string track = testing_app::ReadFile((built / "tracks" / "RaceTrack1_1.json").string());
  const std::string scene = "\"scene\": \"RaceTrack1_1\"";
  const std::size_t at = track.find(scene);
  EXPECT_NE(at, std::string::npos) << "the first track names its scene differently";
  if (at != std::string::npos) track.replace(at, scene.size(), "\"scene\": \"MovedTrack\"");
  std::ofstream(to / "tracks" / "MovedTrack.json") << track;
}

// The executable copied to <dir>/game/toyrace with its data placed as `data` says; MovedTrack is
// in the folder the game should pick (beside it when there are both).
std::string CopyGame(const std::string& dir, Data data) {
  const fs::path game = fs::path(dir) / "game";
  fs::create_directories(game);
  fs::copy_file(testing_app::GamePath(), game / "toyrace");
  if (data == Data::kBeside || data == Data::kBoth) CopyData(game / "data", true);
  if (data == Data::kInstalled || data == Data::kBoth) CopyData(fs::path(dir) / "share" / "toyrace", data == Data::kInstalled);
  fs::create_directories(fs::path(dir) / "elsewhere");
  return (game / "toyrace").string();
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(DataFolder, ACopiedGameRacesOnItsDataBesideItOrInShare) {
  struct Case {
    const char* what;
    Data data;
  };
  const Case cases[] = {
      {"a build tree: data beside the game", Data::kBeside},
      {"an install: ../share/toyrace", Data::kInstalled},
      {"both: the data beside the game comes first", Data::kBoth},
  };
  for (const Case& c : cases) {
    const std::string dir = testing_app::GameFolder("data-copied");
    const std::string game = CopyGame(dir, c.data);
    GameResult r = RunCommand("cd " + dir + "/elsewhere && env -u TOYRACE_DATA HOME=" + dir + " XDG_DATA_HOME=" + dir +
                                  "/xdg-data XDG_CONFIG_HOME=" + dir + "/xdg-config " + game +
                                  " --headless --scene MovedTrack --seconds 5 --json",
                              dir);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_NE(r.out.find("\"event\": \"race_start\""), std::string::npos) << c.what << ": " << r.out;
    EXPECT_TRUE(fs::exists(fs::path(dir) / "xdg-data" / "toyrace" / "save.db")) << c.what << ": the progress goes to XDG_DATA_HOME";
  }
}

TEST(DataFolder, MissingDataIsOneLineAndExitOne) {
  const std::string dir = testing_app::GameFolder("data-missing");
  const std::string game = CopyGame(dir, Data::kNone);
  struct Case {
    const char* what;
    std::string command;
    std::string says;
  };
  const Case cases[] = {
      {"the race, nothing beside the game", "env -u TOYRACE_DATA " + game + " --headless --scene RaceTrack1_1 --seconds 1 --profile " + dir + "/profile",
       dir + "/game/data/tracks nor in " + dir + "/share/toyrace/tracks"},
      {"the batch races, nothing beside the game", "env -u TOYRACE_DATA " + game + " sim --races 1",
       dir + "/game/data/tracks"},
      {"TOYRACE_DATA naming no folder", "env TOYRACE_DATA=" + dir + "/nowhere " + game + " --headless --scene RaceTrack1_1 --seconds 1 --profile " + dir + "/profile",
       "TOYRACE_DATA=" + dir + "/nowhere"},
  };
  for (const Case& c : cases) {
    GameResult r = RunCommand("cd " + dir + "/elsewhere && " + c.command, dir);
    EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
    EXPECT_EQ(Lines(r.err), 1) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;
  }
}
