// The game's executable finds its data beside itself, whatever the working folder and wherever
// the build tree is, and says in one line when the data is not there.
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

// The executable copied to <dir>/game/toyrace; with `withData`, the build's data folder beside it
// plus a track of its own, "MovedTrack" (the first track under another scene name), which only
// that copy holds.
std::string CopyGame(const std::string& dir, bool withData) {
  const fs::path game = fs::path(dir) / "game";
  fs::create_directories(game);
  fs::copy_file(testing_app::GamePath(), game / "toyrace");
  if (withData) {
    const fs::path built = fs::path(testing_app::GamePath()).parent_path() / "data";
    fs::copy(built, game / "data", fs::copy_options::recursive);
    std::string track = testing_app::ReadFile((built / "tracks" / "RaceTrack1_1.json").string());
    const std::string scene = "\"scene\": \"RaceTrack1_1\"";
    const std::size_t at = track.find(scene);
    EXPECT_NE(at, std::string::npos) << "the first track names its scene differently";
    if (at != std::string::npos) track.replace(at, scene.size(), "\"scene\": \"MovedTrack\"");
    std::ofstream(game / "data" / "tracks" / "MovedTrack.json") << track;
  }
  fs::create_directories(fs::path(dir) / "elsewhere");
  return (game / "toyrace").string();
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(DataFolder, ACopiedGameRacesOnTheDataBesideIt) {
  const std::string dir = testing_app::GameFolder("data-copied");
  const std::string game = CopyGame(dir, true);
  GameResult r = RunCommand("cd " + dir + "/elsewhere && env -u TOYRACE_DATA " + game +
                                " --headless --scene MovedTrack --seconds 5 --json --profile " + dir + "/profile",
                            dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"event\": \"race_start\""), std::string::npos) << r.out;
}

TEST(DataFolder, MissingDataIsOneLineAndExitOne) {
  const std::string dir = testing_app::GameFolder("data-missing");
  const std::string game = CopyGame(dir, false);
  struct Case {
    const char* what;
    std::string command;
    std::string says;
  };
  const Case cases[] = {
      {"the race, nothing beside the game", "env -u TOYRACE_DATA " + game + " --headless --scene RaceTrack1_1 --seconds 1 --profile " + dir + "/profile",
       dir + "/game/data/tracks"},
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
