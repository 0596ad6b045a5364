// The contact sheet of the cars' looks in the game's window: every cell of the grid holds a car,
// and no two neighbouring cells look the same. The picture is kept for review under
// build/tests/screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/CarLineup.h"
#include "content/Catalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/SceneCamera.h"
#include "tests/app/GameRun.h"
#include "tests/app/windowed/Screenshots.h"

using namespace platform;

namespace {

constexpr int kWidth = 1600, kHeight = 900;
constexpr int kHalfBox = 24;  // pixels round a car's centre: inside its cell however it is turned

// Where each car of the sheet appears in a kWidth x kHeight picture (y down from the top).
std::vector<Vector2> CarCentres() {
  Engine engine;
  engine.log().SetQuiet(true);
  content::RegisterCarLineup(engine);
  std::vector<Vector2> out;
  if (!engine.LoadScene("CarLineup")) return out;
  Scene& s = *engine.activeScene();
  const SceneCamera* lens = s.FindObjectOfType<SceneCamera>();
  if (!lens) return out;
  const Camera camera = lens->ToCamera();
  for (int n = 0;; ++n) {
    GameObject* cell = s.Find("Lineup_Cell_" + std::to_string(n));
    if (!cell) break;
    Vector3 px;
    if (!camera.WorldToScreen(cell->transform().position() + Vector3(0.0f, 0.08f, -0.05f), kWidth, kHeight, px)) px = Vector3(-1.0f);
    out.push_back({px.x, static_cast<float>(kHeight) - px.y});
  }
  return out;
}

// Pixels in the box round `centre` whose colour is far from the floor's.
int NotFloor(const windowed_test::Picture& p, Vector2 centre, const unsigned char* floor) {
  int n = 0;
  for (int y = static_cast<int>(centre.y) - kHalfBox; y < static_cast<int>(centre.y) + kHalfBox; ++y)
    for (int x = static_cast<int>(centre.x) - kHalfBox; x < static_cast<int>(centre.x) + kHalfBox; ++x) {
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      const unsigned char* c = p.At(x, y);
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(c[k]) - int(floor[k])));
      n += d > 60 ? 1 : 0;
    }
  return n;
}

// Pixels that differ clearly between the boxes round two centres.
int BoxesDiffer(const windowed_test::Picture& p, Vector2 a, Vector2 b) {
  int n = 0;
  for (int dy = -kHalfBox; dy < kHalfBox; ++dy)
    for (int dx = -kHalfBox; dx < kHalfBox; ++dx) {
      const int ax = static_cast<int>(a.x) + dx, ay = static_cast<int>(a.y) + dy, bx = static_cast<int>(b.x) + dx, by = static_cast<int>(b.y) + dy;
      if (std::min({ax, ay, bx, by}) < 0 || std::max(ax, bx) >= p.width || std::max(ay, by) >= p.height) continue;
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(p.At(ax, ay)[k]) - int(p.At(bx, by)[k])));
      n += d > 48 ? 1 : 0;
    }
  return n;
}

}  // namespace

TEST(CarLineupShot, EveryCellOfTheSheetHoldsACarAndNeighboursDiffer) {
  const std::vector<Vector2> centres = CarCentres();
  ASSERT_EQ(centres.size(), static_cast<std::size_t>(content::kCatalogueSize)) << "one cell for every look";
  // The sheet on its light floor and on its slate one: a white or pale car that melts into the
  // one stands out on the other, so a cell is empty only when it is empty on both.
  const std::string dir = testing_app::GameFolder("car-lineup");
  const std::string shots[2] = {(windowed_test::ShotFolder() / "car_lineup.png").string(),
                                (windowed_test::ShotFolder() / "car_lineup_slate.png").string()};
  const char* scenes[2] = {"CarLineup", "CarLineup_Slate"};
  std::vector<std::string> args, logs;
  for (int k = 0; k < 2; ++k) {
    std::filesystem::remove(shots[k]);
    args.push_back("--size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --scene " + scenes[k] +
                   " --frames 30 --screenshot " + shots[k] + " --profile " + dir + "/profile" + std::to_string(k));
    logs.push_back(dir + "/lineup" + std::to_string(k) + ".log");
  }
  ASSERT_EQ(windowed_test::RunGamesTogether(args, logs), 0);
  const windowed_test::Picture pictures[2] = {windowed_test::Load(shots[0]), windowed_test::Load(shots[1])};
  for (int k = 0; k < 2; ++k) ASSERT_EQ(pictures[k].width, kWidth) << testing_app::ReadFile(logs[static_cast<std::size_t>(k)]);
  // The floor, at the picture's top corner, far from every cell.
  auto floorOf = [](const windowed_test::Picture& p) {
    return std::array<unsigned char, 3>{p.At(4, 4)[0], p.At(4, 4)[1], p.At(4, 4)[2]};
  };
  const std::array<unsigned char, 3> floors[2] = {floorOf(pictures[0]), floorOf(pictures[1])};
  // Each car is about 60 pixels across, the farthest row the smallest: its box is well filled.
  for (std::size_t n = 0; n < centres.size(); ++n) {
    ASSERT_GT(centres[n].x, kHalfBox) << n;
    ASSERT_LT(centres[n].x, kWidth - kHalfBox) << n;
    ASSERT_GT(centres[n].y, kHalfBox) << n;
    ASSERT_LT(centres[n].y, kHeight - kHalfBox) << n;
    const int shown = std::max(NotFloor(pictures[0], centres[n], floors[0].data()), NotFloor(pictures[1], centres[n], floors[1].data()));
    EXPECT_GT(shown, 2 * kHalfBox * 2 * kHalfBox / 4) << "cell " << n << " is empty";
    if (n + 1 < centres.size()) {
      const int differ = std::max(BoxesDiffer(pictures[0], centres[n], centres[n + 1]), BoxesDiffer(pictures[1], centres[n], centres[n + 1]));
      EXPECT_GT(differ, 300) << "cells " << n << " and " << n + 1;
    }
  }
}
