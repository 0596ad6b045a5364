// The game in its window: a screenshot of the real race scene read back and looked at, and the
// window's own errors. Runs under Xvfb (xvfb-run -a, the real X11 window); where xvfb-run is not
// installed, on SDL's off-screen driver, which renders the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "saves/Profile.h"
#include "tests/app/GameRun.h"
#include "tests/app/windowed/Screenshots.h"

using testing_app::GameResult;
using testing_app::RunGameUnder;

namespace {

using windowed_test::DisplayPrefix;
using windowed_test::Load;
using windowed_test::Look;
using windowed_test::Picture;
using windowed_test::Region;

// Whether the race scene draws anything in 3D (the world and car meshes).
int MeshRenderersInRace(const std::string& profile) {
  platform::Engine engine(platform::EngineConfig{1, true});
  game::OpenProfile(engine, profile, platform::Synchronous::Normal);
  content::RegisterScenes(engine);
  if (!engine.LoadScene("RaceTrack1_1")) return 0;
  engine.RunFrame(1.0 / 60.0);  // the set-up builds the grid
  return static_cast<int>(engine.activeScene()->FindObjectsOfType<platform::MeshRenderer>().size());
}

}  // namespace

TEST(WindowedGame, ScreenshotOfTheRaceShowsTheHudAndTheScene) {
  const std::string dir = testing_app::GameFolder("window-shot");
  const std::filesystem::path shots = windowed_test::ShotFolder();
  const std::string shot = (shots / "race_window.png").string();
  std::filesystem::remove(shot);
  // 420 frames of 1/60 s: 7 s after the load, about 3.4 s after the start.
  GameResult r = RunGameUnder(DisplayPrefix(),
                              "--windowed --scene RaceTrack1_1 --size 1280x720 --screenshot " + shot + " --frames 420 --profile " + dir + "/profile", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const Picture p = Load(shot);
  ASSERT_EQ(p.width, 1280) << "no PNG at " << shot;
  ASSERT_EQ(p.height, 720);

  const Region all = Look(p, 0, 0, p.width, p.height);
  EXPECT_GT(all.colours.size(), 20u) << "a blank or single-colour picture";
  // The HUD at 1280 x 720: position and lap top left, the clock top right, the speedometer
  // bottom right, each light letters on a dark panel.
  struct Corner {
    const char* what;
    int x0, y0, x1, y1;
  };
  for (const Corner& c : {Corner{"position and lap", 0, 0, 280, 230}, Corner{"clock", 1000, 0, 1280, 130},
                          Corner{"speedometer", 1000, 590, 1280, 720}}) {
    const Region hud = Look(p, c.x0, c.y0, c.x1, c.y1);
    std::printf("%s: %d light, %d dark pixels\n", c.what, hud.light, hud.dark);
    EXPECT_GT(hud.light, 300) << c.what << ": no HUD letters";
    EXPECT_GT(hud.dark, 3000) << c.what << ": no HUD panel";
  }
  // The middle of the screen shows the race. Once the world and the cars have meshes, it holds
  // several colours and no one colour (the floor, the sky) covers more than 85% of it. Until
  // then only the sky's clear colour and a few particles are there to see, and this is not asked.
  const int meshes = MeshRenderersInRace(dir + "/scene-profile");
  const Region centre = Look(p, 320, 180, 960, 540);
  const double dominant = static_cast<double>(centre.mostCommon) / (640.0 * 360.0);
  if (meshes > 0) {
    EXPECT_GE(centre.colours.size(), 8u) << meshes << " mesh renderers, yet the centre of the screen is nearly one colour";
    EXPECT_LT(dominant, 0.85) << meshes << " mesh renderers, yet one colour fills the centre of the screen";
  }
  std::printf("screenshot: %s (%d mesh renderers in the race; centre: %zu colours, the commonest on %.0f%%)\n",
              shot.c_str(), meshes, centre.colours.size(), 100.0 * dominant);
}

TEST(WindowedGame, ScreenshotThatCannotBeWrittenFailsWithAMessage) {
  const std::string dir = testing_app::GameFolder("window-badshot");
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {dir + "/missing/shot.png", "there is no folder"},
      {dir, "is a folder"},
  };
  for (const Case& c : cases) {
    GameResult r = RunGameUnder(DisplayPrefix(), "--screenshot " + c.path + " --frames 2 --profile " + dir + "/profile", dir);
    EXPECT_EQ(r.status, 1) << c.path;
    EXPECT_NE(r.err.find("cannot save the screenshot"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(WindowedGame, NoDisplayGivesOneLineThatSuggestsHeadless) {
  const std::string dir = testing_app::GameFolder("window-nodisplay");
  GameResult r = RunGameUnder("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--profile " + dir + "/profile", dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(WindowedGame, NoSoundDeviceIsOneLineOfTheGameAndNoneOfTheSoundLibrary) {
  const std::string display = std::system("command -v xvfb-run >/dev/null 2>&1") == 0 ? "xvfb-run -a env" : "env SDL_VIDEODRIVER=offscreen";
  struct Case {
    const char* what;
    std::string env;
  };
  // ALSA opening a device that does not exist fails the way a machine without a sound card does.
  std::vector<Case> cases = {{"ALSA without its device", "SDL_AUDIODRIVER=alsa AUDIODEV=toyrace_no_such_device"}};
  if (!std::filesystem::exists("/dev/snd")) cases.push_back({"SDL's own choice on a machine without a sound card", "-u SDL_AUDIODRIVER -u AUDIODEV"});
  for (const Case& c : cases) {
    const std::string dir = testing_app::GameFolder("window-nosound");
    GameResult r = RunGameUnder(display + " " + c.env + " XDG_CACHE_HOME=" + windowed_test::CacheHome(), "--frames 5 --profile " + dir + "/profile", dir);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << c.what << ": " << r.err;
    int noSound = 0;
    for (std::size_t at = r.err.find("runs silently"); at != std::string::npos; at = r.err.find("runs silently", at + 1)) ++noSound;
    EXPECT_EQ(noSound, 1) << c.what << ": " << r.err;
  }
}

// SDL (and the sound servers, X11 and codecs it brings) is opened by the window alone: a
// headless race and the simulator never load it, the windowed game does. The loader's own
// report of every library it maps tells.
TEST(WindowedGame, OnlyTheWindowLoadsSdl) {
  const std::string dir = testing_app::GameFolder("sdl-loaded");
  struct Case {
    const char* what;
    std::string prefix, args;
    bool loadsSdl;
  };
  const Case cases[] = {
      {"headless race", "env LD_DEBUG=files", "--headless --scene RaceTrack1_1 --seconds 3 --profile " + dir + "/headless", false},
      {"simulator", "env LD_DEBUG=files", "sim --races 2 --jobs 2 --time-limit 5", false},
      {"window", "env LD_DEBUG=files " + DisplayPrefix(),
       "--windowed --scene RaceTrack1_1 --screenshot " + dir + "/shot.png --frames 5 --profile " + dir + "/windowed", true},
  };
  for (const Case& c : cases) {
    const GameResult r = RunGameUnder(c.prefix, c.args, dir);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find("file=libstdc++"), std::string::npos) << c.what << ": the loader reported nothing";
    EXPECT_EQ(r.err.find("file=libSDL2") != std::string::npos, c.loadsSdl) << c.what;
  }
}
