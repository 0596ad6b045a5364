// Every power fired from the wheel in the game's window, a screenshot of each effect saved and
// read back.
//
// The test sets the stage itself, so that the pictures show the powers and nothing of how the
// computer drivers drive: once the grid is built, the player's car stands on the road two metres
// before the first of the child's spots and the three computer cars stand at fixed spots just
// ahead of it, their drivers idle, within reach of the balls. At 7 s the player holds Space to
// open the wheel, at 7.5 s presses the power's number, and the screenshot is a frame a little
// later (a second later for most).
//
// Each game runs in a child process of its own, the ten at once, in a window on SDL's off-screen
// driver unless SDL_VIDEODRIVER says otherwise (its picture is the X11 window's, pixel for pixel;
// the X11 window itself is WindowedGameTest's).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "content/HudIcons.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/WindowedRunner.h"
#include "platform/route/RouteCircuit.h"
#include "opponents/CarAI.h"
#include "powers/CallKidManager.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "tests/app/GameRun.h"
#include "tests/app/windowed/Screenshots.h"

namespace {

using namespace platform;
using windowed_test::Differing;
using windowed_test::Load;
using windowed_test::Picture;

using Colour = std::function<bool(int r, int g, int b)>;

// Pixels of a colour inside a box (y down from the top).
int Count(const Picture& p, const Colour& is, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = p.At(x, y);
      n += is(c[0], c[1], c[2]) ? 1 : 0;
    }
  return n;
}

struct Power {
  const char* name;
  const char* keys;  // the lines that use it, after the wheel has opened
  int frame;         // the frame of the screenshot, 1/60 s each
  // What the effect looks like, counted in a box of the screen (y down from the top); empty when
  // the effect has no colour of its own to tell it by.
  Colour look;
  int x0 = 0, y0 = 110, x1 = 1280, y1 = 720;
};

bool Black(int r, int g, int b) { return r < 24 && g < 24 && b < 24; }

// The player's car sits in the middle of the chase view; what it turns into shows there.
constexpr int kCarX0 = 440, kCarY0 = 220, kCarX1 = 840, kCarY1 = 480;
// The road ahead, clear of the open wheel at the left and the nitro button at the right.
constexpr int kAheadX0 = 340, kAheadY0 = 110, kAheadX1 = 940, kAheadY1 = 560;

const std::vector<Power>& Powers() {
  static const std::vector<Power> powers = {
      // The balls are caught a third of a second into their flight, while they are still near.
      {"fire", "7.5 tap Alpha1\n", 470, [](int r, int g, int b) { return r > 235 && g > 150 && b < 170 && r > b + 70; },
       kAheadX0, kAheadY0, kAheadX1, kAheadY1},
      {"freeze", "7.5 tap Alpha2\n", 470, [](int r, int g, int b) { return b > 235 && g > 220 && r > 170 && b >= r + 8; },
       kAheadX0, kAheadY0, kAheadX1, kAheadY1},
      {"nitro", "7.5 down Alpha3\n8.6 up Alpha3\n", 510, {}},
      {"thunder", "7.5 tap Alpha4\n", 510, &Black},
      {"agent", "7.5 tap Alpha5\n", 510, {}},
      {"police", "7.5 tap Alpha6\n", 510, [](int r, int g, int b) { return b > 130 && r < 80 && g < 90; }, 440, 0, 840, 110},
      {"child", "7.5 tap Alpha7\n", 510, {}},
      {"bull", "7.5 tap Alpha8\n", 510,
       [](int r, int g, int b) { return r > 25 && r < 90 && g > 15 && g < 60 && b > 8 && b < 50 && r > b + 8; }, kCarX0, kCarY0, kCarX1, kCarY1},
      {"horse", "7.5 tap Alpha9\n", 510,
       [](int r, int g, int b) { return r > 100 && r < 180 && g > 55 && g < 115 && b > 20 && b < 75 && r > g + 30; }, kCarX0, kCarY0, kCarX1, kCarY1},
      {"tank", "7.5 tap Alpha0\n", 510,
       [](int r, int g, int b) { return g > 90 && g < 170 && r > 50 && r < 120 && b < 80 && g > r + 20; }, kCarX0, kCarY0, kCarX1, kCarY1},
  };
  return powers;
}

// The stage, in metres of route distance from the player's spot and metres to the right of the
// centre line: the player's car stands this far before the first child spot (so the child, who
// comes beside the leading computer car, shows ahead), and the computer cars stand in a loose
// file ahead of it, nearer than the freeze ball's reach (7 m).
constexpr float kPlayerBeforeChildSpot = 2.0f;
struct Spot {
  float ahead, lane;
};
constexpr Spot kOpponentSpots[] = {{0.6f, 0.15f}, {1.0f, -0.15f}, {1.4f, 0.05f}};

// Puts `car` still on the road at route distance `distance`, `lane` metres right of the centre
// line and `height` above it, facing along the route, its route follower's progress there.
void Place(game::CarController& car, const RouteCircuit& route, float distance, float lane, float height) {
  const RoutePoint p = route.GetRoutePoint(distance);
  const Vector3 side = math::Normalized(glm::cross(math::Up, p.direction));
  const Vector3 at = p.position + side * lane + Vector3(0.0f, height, 0.0f);
  const Quaternion facing = math::LookRotation(p.direction);
  if (auto* body = car.GetComponent<RigidBody>()) {
    body->SetPosition(at);
    body->SetRotation(facing);
    body->SetVelocity(Vector3(0.0f));
    body->SetAngularVelocity(Vector3(0.0f));
  }
  car.transform().SetPositionAndRotation(at, facing);
  if (auto* follow = car.GetComponent<game::CarPathFollow>()) follow->progressDistance = distance;
}

// Sets the stage in the loaded race, once its grid is built: the player's car before the first
// child spot, the computer cars standing ahead of it with their drivers idle for good (a
// driver stays off the pedals once it counts its car as knocked). False when the race lacks a
// part.
bool SetStage(Scene& scene) {
  GameObject* path = scene.Find("Track_Path");
  const RouteCircuit* route = path ? path->GetComponent<RouteCircuit>() : nullptr;
  const game::CallKidManager* kid = scene.FindObjectOfType<game::CallKidManager>();
  if (!route || !kid || kid->spwanPoints.empty() || !kid->spwanPoints[0]) return false;
  std::vector<game::CarController*> cars(5, nullptr);
  for (game::CarController* car : scene.FindObjectsOfType<game::CarController>())
    if (car->playerNumber >= 1 && car->playerNumber <= 4) cars[static_cast<std::size_t>(car->playerNumber)] = car;
  if (std::find(cars.begin() + 1, cars.end(), nullptr) != cars.end()) return false;
  // The cars stand as high above the route's centre line as they do on the grid.
  const Vector3 grid = cars[1]->transform().position();
  const float height = grid.y - route->GetRoutePoint(route->NearestDistance(grid)).position.y;
  const float stage = route->NearestDistance(kid->spwanPoints[0]->transform().position()) - kPlayerBeforeChildSpot;
  Place(*cars[1], *route, stage, 0.0f, height);
  for (int n = 2; n <= 4; ++n) {
    game::CarController& car = *cars[static_cast<std::size_t>(n)];
    game::CarAI* driver = car.GetComponent<game::CarAI>();
    if (!driver) return false;
    driver->b_Impact = true;
    car.SetRespawnPaused(true);  // a computer car standing still would be put back on the road
    const Spot& s = kOpponentSpots[n - 2];
    Place(car, *route, stage + s.ahead, s.lane, height);
  }
  return true;
}

// One power's game, in a child process: the race with the stage set, the wheel opened and the
// power used by the script, the screenshot saved at `shot`. Returns the exit status.
int PlayPower(const Power& power, const std::string& shot) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine(EngineConfig{1, false});
  if (content::RegisterScenes(engine) < 1 || !engine.LoadScene("RaceTrack1_1")) return 2;
  std::string error;
  auto script = ScriptedInput::Parse(std::string("7.0 down Space\n7.3 up Space\n") + power.keys, error);
  if (!script) {
    std::fprintf(stderr, "script: %s\n", error.c_str());
    return 2;
  }
  engine.input().SetScript(std::move(*script));
  const double frame = 1.0 / 60.0;
  engine.RunFrame(frame);  // the set-up builds the grid
  if (!SetStage(*engine.activeScene())) {
    std::fprintf(stderr, "the race has no route, child spots or four cars to set the stage with\n");
    return 2;
  }
  WindowedOptions o;
  o.window.width = 1280;
  o.window.height = 720;
  o.sound = false;
  o.frameTime = frame;
  o.screenshotPath = shot;
  o.screenshotFrames = power.frame - 1;  // the first frame ran before the window opened
  Created<WindowedRunner> made = WindowedRunner::Create(engine, o);
  if (!made) {
    std::fprintf(stderr, "no window: %s\n", made.error.c_str());
    return 3;
  }
  WindowedRunner& runner = *made.object;
  if (const std::string err = content::RegisterHudIcons(runner.painter().sprites()); !err.empty())
    std::fprintf(stderr, "HUD pictures not loaded: %s\n", err.c_str());
  const int status = runner.Run();
  if (status != 0) std::fprintf(stderr, "screenshot: %s\n", runner.screenshotError().c_str());
  return status;
}

}  // namespace

TEST(PowerEffects, EveryPowerFromTheWheelShowsItsEffect) {
  const std::string dir = testing_app::GameFolder("power-shots");
  const std::filesystem::path shots = windowed_test::ShotFolder();
  auto shotOf = [&](const Power& p) { return (shots / (std::string("power_") + p.name + ".png")).string(); };
  auto logOf = [&](const Power& p) { return dir + "/" + p.name + ".log"; };

  std::vector<pid_t> games;
  for (const Power& p : Powers()) {
    std::filesystem::remove(shotOf(p));
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The game's log and messages go to its own file, read back when it fails.
      const int fd = open(logOf(p).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
      }
      const int status = PlayPower(p, shotOf(p));
      std::fflush(nullptr);
      _exit(status);
    }
    games.push_back(pid);
  }
  for (std::size_t i = 0; i < games.size(); ++i) {
    int status = 0;
    waitpid(games[i], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << Powers()[i].name << " (status " << status << "): " << testing_app::ReadFile(logOf(Powers()[i]));
  }

  std::vector<Picture> pictures;
  for (const Power& p : Powers()) {
    pictures.push_back(Load(shotOf(p)));
    ASSERT_EQ(pictures.back().width, 1280) << p.name << ": no screenshot; " << testing_app::ReadFile(logOf(p));
  }
  // Each effect is its own: no two of the pictures are nearly the same. The closest pair, the
  // thunder's three charred cars and the agent's car with its missiles' blasts, differs in about
  // one percent of the picture (the three small cars), so half of that is the floor.
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_GT(Differing(pictures[i], pictures[j]), 1280 * 720 / 200)
          << Powers()[i].name << " and " << Powers()[j].name << " look the same";
  // An effect with a colour of its own shows much more of it than the other pictures do.
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Power& p = Powers()[i];
    if (!p.look) continue;
    std::vector<int> others;
    for (std::size_t j = 0; j < pictures.size(); ++j)
      if (j != i) others.push_back(Count(pictures[j], p.look, p.x0, p.y0, p.x1, p.y1));
    std::sort(others.begin(), others.end());
    const int mine = Count(pictures[i], p.look, p.x0, p.y0, p.x1, p.y1);
    const int median = others[others.size() / 2];
    std::printf("%-8s %6d pixels of its colour; the other pictures: median %d, most %d\n", p.name, mine, median, others.back());
    EXPECT_GT(mine, 300) << p.name;
    EXPECT_GT(mine, 2 * median + 100) << p.name << ": its effect does not show";
  }
  std::printf("screenshots: %s/power_*.png\n", shots.string().c_str());
}
