// The HUD's pictures are painted at the game's first start and kept in its cache folder
// ($XDG_CACHE_HOME/toyrace); later starts read them back. A damaged cache file is painted again
// and replaced, and the race looks exactly the same whichever way its pictures came.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"
#include "tests/app/windowed/Screenshots.h"

namespace {

namespace fs = std::filesystem;
using testing_app::GameResult;
using testing_app::RunGameUnder;
using windowed_test::Picture;

// The cache files of the HUD's pictures under a cache home.
std::vector<fs::path> IconFiles(const std::string& cacheHome) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(cacheHome) / "toyrace", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".pictures") files.push_back(it->path());
  return files;
}

// Frame 90 of the race (the countdown, the driving buttons and the power controls on screen).
Picture Shot(const std::string& dir, const std::string& cacheHome, const std::string& name) {
  const std::string shot = dir + "/" + name + ".png";
  GameResult r = RunGameUnder(windowed_test::DisplayPrefix(cacheHome),
                              "--windowed --scene RaceTrack1_1 --size 1280x720 --screenshot " + shot + " --frames 90 --profile " +
                                  dir + "/profile-" + name,
                              dir);
  EXPECT_EQ(r.status, 0) << name << ": " << r.err;
  return windowed_test::Load(shot);
}

TEST(HudIconCache, PaintedOnceReadBackAfterAndPaintedAgainWhenDamaged) {
  const std::string dir = testing_app::GameFolder("hud-icon-cache");
  const std::string cacheHome = dir + "/cache-home";

  const Picture painted = Shot(dir, cacheHome, "painted");
  ASSERT_EQ(painted.width, 1280);
  const std::vector<fs::path> files = IconFiles(cacheHome);
  ASSERT_EQ(files.size(), 1u) << "one cache file for the HUD's pictures under " << cacheHome;
  const std::string good = testing_app::ReadFile(files[0].string());
  ASSERT_GT(good.size(), 100000u);

  const Picture cached = Shot(dir, cacheHome, "cached");
  EXPECT_EQ(windowed_test::Differing(painted, cached), 0) << "the pictures read back draw the same race";

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  for (std::size_t i = good.size() / 3; i < good.size() / 3 + 64; ++i) flipped[i] = static_cast<char>(~flipped[i]);
  const std::vector<Case> cases = {{"truncated", good.substr(0, good.size() / 2)},
                                   {"emptied", ""},
                                   {"overwritten in the pixels", flipped},
                                   {"replaced by text", std::string(good.size(), 'z')}};
  for (const Case& c : cases) {
    std::ofstream(files[0], std::ios::binary | std::ios::trunc) << c.bytes;
    const Picture again = Shot(dir, cacheHome, "damaged");
    ASSERT_EQ(again.width, 1280) << c.what;
    EXPECT_EQ(windowed_test::Differing(painted, again), 0) << c.what << ": the damaged file's pixels were used";
    EXPECT_EQ(testing_app::ReadFile(files[0].string()), good) << c.what << ": the file is not written again";
  }
}

}  // namespace
