#pragma once
// The open floor the car benchmarks drive on: a 100 m square of 2 m quads, with up to 256 cars
// on a 16 x 16 grid 5 m apart (a circle at full lock spans about 2.9 m, so cars never meet).
#include <vector>

#include "content/CarTemplates.h"
#include "content/Layers.h"
#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "platform/physics/MeshCollider.h"
#include "race/CarController.h"

namespace bench {

inline constexpr int kCells = 50;         // 50 x 50 quads of 2 m: a 100 m square floor
inline constexpr float kCellSize = 2.0f;
inline constexpr int kGridSide = 16;      // 16 x 16 = 256 cars
inline constexpr float kSpacing = 5.0f;   // grid pitch, m

inline void FloorMesh(std::vector<platform::Vector3>& vertices, std::vector<int>& indices) {
  const float x0 = -0.5f * kCells * kCellSize, z0 = -0.5f * kCells * kCellSize;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i)
      vertices.emplace_back(x0 + static_cast<float>(i) * kCellSize, 0.0f, z0 + static_cast<float>(j) * kCellSize);
  auto at = [](int i, int j) { return j * (kCells + 1) + i; };
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const int a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
      indices.insert(indices.end(), {a, c, d, a, d, b});  // facing up
    }
}

// Where car k of the grid stands, on the floor.
inline platform::Vector3 GridPoint(int k) {
  const float half = 0.5f * kSpacing * static_cast<float>(kGridSide - 1);
  return platform::Vector3(kSpacing * static_cast<float>(k % kGridSide) - half, 0.0f,
                           kSpacing * static_cast<float>(k / kGridSide) - half);
}

// The floor, as a road-layer mesh collider.
inline void AddFloor(platform::Scene& s) {
  platform::GameObject* floor = s.CreateObject("Floor");
  floor->SetLayer(content::layers::Road);
  std::vector<platform::Vector3> v;
  std::vector<int> ix;
  FloorMesh(v, ix);
  floor->AddComponent<platform::MeshCollider>()->SetMesh(std::move(v), std::move(ix));
}

// Car k of the grid from the game's car template, just above the floor, with its own controls
// off and accelerate and right held: left alone it drives full-lock circles round its grid point.
inline game::CarController* AddGridCar(platform::Scene& s, const platform::TemplateRef& car, int k) {
  platform::GameObject* o = s.Instantiate(*car, GridPoint(k) + platform::Vector3(0.0f, 0.12f, 0.0f), platform::math::Identity());
  auto* cc = o->GetComponent<game::CarController>();
  cc->b_InitInputWhenGameStart = false;
  cc->SetPlayerNumber(2 + k);
  cc->Btn_AccelerationActivate();
  cc->Btn_RightActivate();
  return cc;
}

}  // namespace bench
