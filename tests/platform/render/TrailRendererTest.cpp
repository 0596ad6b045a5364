// Trails: points kept as the object moves, the ribbon laid flat across `up`, fading with age in
// game time, and an emptied trail destroying itself.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/TrailRenderer.h"

using namespace platform;

namespace {

// Runs a TrailRenderer inside a real Engine at a fixed 60 frames a second and checks the points it
// keeps, the mesh made from them and the frame on which it destroys its object. Stage builds the
// scene, and its callback fills in the raw pointers the tests use. Drive moves the parent car
// before each frame, so the trail on the child wheel sees motion only through the transform
// hierarchy. Once autodestruct has removed the wheel, those pointers must not be used again; the
// tests look the object up by name instead.
constexpr double kFrame = 1.0 / 60.0;

// A Stage must stay where it was built, because the registered scene callback captures its this
// pointer. LoadScene runs that callback during construction, so wheel and trail are ready as soon
// as the constructor returns.
struct Stage {
  Engine engine;
  GameObject* wheel = nullptr;
  TrailRenderer* trail = nullptr;
  explicit Stage(bool watched = true) : engine(EngineConfig{.presentation = watched}) {
    engine.RegisterScene("t", [this](Scene& s) {
      GameObject* car = s.CreateObject("Car");
      wheel = s.CreateObject("Wheel", &car->transform());
      // The sideways offset keeps the wheel's world position different from both the car's and its
      // own local one, so following the wrong position would show.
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
  // Points start at z = 0.01 and the car stops at 0.30. One every 3 steps gives 0.01, 0.04 ...
  // 0.28, ten points, and the riding one makes 11. Rounding can delay a point to a fourth step,
  // hence the range.
  ASSERT_GE(pts.size(), 9u);
  ASSERT_LE(pts.size(), 12u) << "a point every 3 cm, plus the one riding on the wheel";
  EXPECT_EQ(pts.back().position, s.wheel->transform().position()) << "the newest point is on the wheel";
  // The car moves before the frame runs, so the first point is laid after one step.
  EXPECT_NEAR(pts.front().position.z, 0.01f, 1e-4f);
  // The last point is left out: it rides on the wheel and may be closer than the minimum distance
  // to the one before.
  for (std::size_t i = 1; i + 1 < pts.size(); ++i)
    EXPECT_GE(glm::length(pts[i].position - pts[i - 1].position), 0.03f - 1e-4f);

  const Mesh& m = *s.trail->mesh();
  // Each point gives a left and a right vertex, each gap two triangles: 11 points make 22 vertices
  // and 60 indices.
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
  // 120 frames are 2 s of real time, twice the lifetime, so a fade that ignored the time scale
  // would have emptied the trail.
  s.Drive(120, 0.0f);
  EXPECT_EQ(s.trail->points().size(), kept);
  EXPECT_EQ(s.trail->mesh()->vertices.front().color.a, tailAlpha);

  s.engine.time().SetTimeScale(1.0f);
  // 70 frames add about 1.17 s to the 0.1 s already faded.
  s.Drive(70, 0.0f);  // past the 1 s lifetime
  EXPECT_EQ(s.engine.activeScene()->Find("Wheel"), nullptr) << "the empty trail took its object with it";
}

// A trail nobody watches keeps no points, yet goes at the very frame a watched one does: an
// emission pattern (frames on, frames off), a pause, a clear.
TEST(TrailRenderer, UnwatchedGoesOnTheFrameAWatchedOneDoes) {
  // One stretch of frames with the same settings; clear acts only on its first frame.
  struct Step {
    int frames;
    bool emitting;
    float timeScale;
    bool clear;
  };
  struct Case {
    const char* what;
    float lifetime;
    std::vector<Step> steps;
  };
  // The frame counts decide each case. In the second skid, 20 frames off are 0.33 s, less than the
  // 0.5 s lifetime, so emission resumes while marks remain. A lifetime of 0.01 s is shorter than
  // one frame of 0.0167 s.
  const Case cases[] = {
      {"laid, let go", 1.0f, {{30, true, 1, false}, {120, false, 1, false}}},
      {"never emits", 1.0f, {{5, false, 1, false}, {5, false, 1, false}}},
      {"skids again before it fades", 0.5f, {{10, true, 1, false}, {20, false, 1, false}, {5, true, 1, false}, {90, false, 1, false}}},
      {"paused while fading", 0.5f, {{10, true, 1, false}, {10, false, 1, false}, {60, false, 0, false}, {60, false, 1, false}}},
      {"cleared", 5.0f, {{10, true, 1, false}, {1, false, 1, true}, {3, false, 1, false}}},
      {"a frame's life", 0.01f, {{3, true, 1, false}, {3, false, 1, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage watched(true), unseen(false);
    // The frame on which each stage lost its wheel, watched first; -1 while it is still there. The
    // frame counter runs on across steps.
    int gone[2] = {-1, -1};
    int frame = 0;
    for (const Step& step : c.steps) {
      for (int i = 0; i < step.frames; ++i, ++frame) {
        Stage* stages[2] = {&watched, &unseen};
        for (int k = 0; k < 2; ++k) {
          Stage& st = *stages[k];
          // This must come before any use of st.trail, which went with the wheel.
          if (gone[k] >= 0) continue;
          st.trail->autodestruct = true;
          st.trail->lifetime = c.lifetime;
          st.trail->emitting = step.emitting;
          if (step.clear && i == 0) st.trail->Clear();
          st.engine.time().SetTimeScale(step.timeScale);
          // One frame at a time, so that the loss is pinned to an exact frame.
          st.Drive(1, 0.02f);
          if (!st.engine.activeScene()->Find("Wheel")) gone[k] = frame;
        }
      }
    }
    EXPECT_GE(gone[0], 0) << "the watched trail went";
    EXPECT_EQ(gone[1], gone[0]);
  }
}
