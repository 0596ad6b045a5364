// Trails: points kept as the object moves, the ribbon laid flat across `up`, fading with age in
// game time, and an emptied trail destroying itself.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/TrailRenderer.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Stage {
  Engine engine;
  GameObject* wheel = nullptr;
  TrailRenderer* trail = nullptr;
  Stage() {
    engine.RegisterScene("t", [this](Scene& s) {
      GameObject* car = s.CreateObject("Car");
      wheel = s.CreateObject("Wheel", &car->transform());
      wheel->transform().SetLocalPosition({0.1f, 0.0f, 0.0f});
      trail = wheel->AddComponent<TrailRenderer>();
      trail->lifetime = 1.0f;
      trail->minVertexDistance = 0.03f;
      trail->width = 0.04f;
      trail->lift = 0.0f;
    });
    engine.LoadScene("t");
  }
  // Moves the car `step` metres along +z each frame.
  void Drive(int frames, float step) {
    Transform& car = engine.activeScene()->Find("Car")->transform();
    for (int i = 0; i < frames; ++i) {
      car.SetPosition(car.position() + Vector3(0, 0, step));
      engine.RunFrame(kFrame);
    }
  }
};

}  // namespace

TEST(TrailRenderer, KeepsPointsAsItsObjectMovesAndLaysTheRibbonFlat) {
  Stage s;
  s.Drive(30, 0.01f);  // 0.3 m
  const auto& pts = s.trail->points();
  ASSERT_GE(pts.size(), 9u);
  ASSERT_LE(pts.size(), 12u) << "a point every 3 cm, plus the one riding on the wheel";
  EXPECT_EQ(pts.back().position, s.wheel->transform().position()) << "the newest point is on the wheel";
  EXPECT_NEAR(pts.front().position.z, 0.01f, 1e-4f);
  for (std::size_t i = 1; i + 1 < pts.size(); ++i)
    EXPECT_GE(glm::length(pts[i].position - pts[i - 1].position), 0.03f - 1e-4f);

  const Mesh& m = *s.trail->mesh();
  ASSERT_EQ(m.vertices.size(), 2 * pts.size());
  ASSERT_EQ(m.indices.size(), 6 * (pts.size() - 1));
  for (std::size_t i = 0; i < m.vertices.size(); i += 2) {
    const Vector3 across = m.vertices[i + 1].position - m.vertices[i].position;
    EXPECT_NEAR(glm::length(across), 0.04f, 1e-4f);
    EXPECT_NEAR(across.y, 0.0f, 1e-6f) << "flat on the floor";
    EXPECT_GT(across.x, 0.0f) << "left to right, driving along +z";
    EXPECT_EQ(m.vertices[i].normal, Vector3(0, 1, 0));
  }
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const Vector3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                  c = m.vertices[m.indices[t + 2]].position;
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "faces up";
  }
}

TEST(TrailRenderer, FadesFromItsTailInGameTimeAndDestroysItselfWhenEmpty) {
  Stage s;
  s.trail->autodestruct = true;
  s.Drive(30, 0.01f);
  const std::uint32_t revision = s.trail->meshRevision();
  s.trail->emitting = false;
  s.Drive(6, 0.01f);  // 0.1 s
  const Mesh& m = *s.trail->mesh();
  ASSERT_GE(m.vertices.size(), 4u);
  EXPECT_LT(m.vertices.front().color.a, m.vertices.back().color.a) << "the oldest end is the faintest";
  EXPECT_LT(m.vertices.back().color.a, 0.6f);
  EXPECT_GT(s.trail->meshRevision(), revision) << "fading rebuilds the ribbon";
  const Vector3 lastMark = s.trail->points().back().position;
  EXPECT_LT(lastMark.z, s.wheel->transform().position().z) << "a trail that stopped emitting stays where it was";

  // Paused: nothing fades.
  s.engine.time().SetTimeScale(0.0f);
  const std::size_t kept = s.trail->points().size();
  const float tailAlpha = m.vertices.front().color.a;
  s.Drive(120, 0.0f);
  EXPECT_EQ(s.trail->points().size(), kept);
  EXPECT_EQ(s.trail->mesh()->vertices.front().color.a, tailAlpha);

  s.engine.time().SetTimeScale(1.0f);
  s.Drive(70, 0.0f);  // past the 1 s lifetime
  EXPECT_EQ(s.engine.activeScene()->Find("Wheel"), nullptr) << "the empty trail took its object with it";
}
