// The chase camera: damped yaw (the shorter way round) and height, pause and resume, the automatic
// target, the draw-in in front of walls, and the camera of the real track on the player's car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Layers.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/TickInterpolated.h"
#include "race/Cam_Follow.h"
#include "race/CarController.h"
#include "race/PauseManager.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"
#include "tests/support/RaceFixture.h"

using namespace platform;
using game::Cam_Follow;

namespace {

constexpr float kStep = 0.02f;

float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }
float YawOf(const Transform& t) { return Cam_Follow::YawOf(t, 0.0f); }

// A bare scene: a target object (a stand-in for a car's camera target) and a camera that follows
// it, with `build` for anything else (walls, cars).
struct CameraStage {
  explicit CameraStage(const std::function<void(Scene&)>& build = {}) : engine(EngineConfig{1, true}) {
    engine.log().SetQuiet(true);
    engine.RegisterScene("Stage", [this, build](Scene& s) {
      target = s.CreateObject("camTarget");
      GameObject* cam = s.CreateObject("Main Camera");
      cam->SetTag("CarCamera");
      follow = cam->AddComponent<Cam_Follow>();
      follow->distance = 1.3f;
      follow->height = 0.55f;
      follow->rotationDamping = 4.0f;
      follow->heightDamping = 3.0f;
      if (build) build(s);
    });
    engine.LoadScene("Stage");
  }
  Scene& scene() { return *engine.activeScene(); }
  Transform& cam() { return follow->transform(); }
  // Puts the camera at `yaw` and `y`, facing along that yaw.
  void PlaceCamera(float yaw, float y) {
    cam().SetPositionAndRotation(Vector3(0.0f, y, 0.0f), math::Euler(0.0f, yaw, 0.0f));
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kStep);
  }

  Engine engine;
  GameObject* target = nullptr;
  Cam_Follow* follow = nullptr;
};

// The camera sits `distance` behind the target along its own yaw, at its height, looking at it.
void ExpectBehind(CameraStage& st, float yaw, float height, const char* what) {
  SCOPED_TRACE(what);
  const Vector3 at = st.target->transform().position();
  const float r = yaw * math::Deg2Rad;
  const Vector3 expected = at - Vector3(std::sin(r), 0.0f, std::cos(r)) * st.follow->distance + Vector3(0.0f, height - at.y, 0.0f);
  EXPECT_LT(math::Distance(st.cam().position(), expected), 1e-4f);
  EXPECT_LT(math::Angle(st.cam().forward(), at - st.cam().position()), 0.05f);
}

}  // namespace

TEST(CamFollow, EachTickCoversTheDampedFractionTheShorterWayRound) {
  struct Case {
    const char* name;
    float camYaw, targetYaw, rotationDamping;
    float camY, targetY, heightDamping;
    float yaw, y;  // after one tick
  };
  const Case cases[] = {
      // 4 x 0.02 = 8 percent of the turn, 3 x 0.02 = 6 percent of the rise.
      {"a quarter turn", 0.0f, 90.0f, 4.0f, 0.0f, 0.45f, 3.0f, 7.2f, 0.06f},
      {"across north, clockwise", 350.0f, 10.0f, 4.0f, 1.0f, 0.45f, 3.0f, 351.6f, 1.0f},
      {"across north, the other way", 10.0f, 350.0f, 4.0f, 1.0f, 0.45f, 3.0f, 8.4f, 1.0f},
      {"across south", 170.0f, -170.0f, 4.0f, 2.0f, 0.0f, 3.0f, 171.6f, 1.913f},
      // The fraction is clamped: a damping of 100 per second lands at once, never overshoots.
      {"damping above one per tick", 30.0f, 120.0f, 100.0f, 0.0f, 1.45f, 500.0f, 120.0f, 2.0f},
      {"no damping holds", 30.0f, 120.0f, 0.0f, 0.3f, 1.45f, 0.0f, 30.0f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraStage st;
    st.follow->rotationDamping = c.rotationDamping;
    st.follow->heightDamping = c.heightDamping;
    st.target->transform().SetPositionAndRotation({2.0f, c.targetY, -1.0f}, math::Euler(0.0f, c.targetYaw, 0.0f));
    st.PlaceCamera(c.camYaw, c.camY);
    st.follow->target = st.target;
    st.Tick();
    EXPECT_NEAR(Wrap(st.follow->followYaw() - c.yaw), 0.0f, 1e-3f);
    EXPECT_NEAR(st.follow->followHeight(), c.y, 1e-3f);
    ExpectBehind(st, c.yaw, c.y, "placed");
  }
}

TEST(CamFollow, SwingsNeverGoTheLongWayRound) {
  // Both ways across north (350 and 10) and across south (170 and 190, which a heading reads as
  // -170): the yaw moves steadily along the 20 degrees between them and never leaves them.
  struct Case {
    float from, to;
  };
  for (const Case& c : {Case{350.0f, 10.0f}, Case{10.0f, 350.0f}, Case{170.0f, 190.0f}, Case{190.0f, 170.0f}}) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    CameraStage st;
    st.target->transform().SetRotation(math::Euler(0.0f, c.to, 0.0f));
    st.PlaceCamera(c.from, 0.55f);
    st.follow->target = st.target;
    const float sign = Wrap(c.to - c.from) > 0.0f ? 1.0f : -1.0f;
    float covered = 0.0f;
    for (int i = 0; i < 200; ++i) {
      st.Tick();
      const float now = sign * Wrap(st.follow->followYaw() - c.from);  // 0 .. 20 on the short way
      ASSERT_GE(now, covered - 1e-4f) << "tick " << i;
      ASSERT_LE(now, 20.0f + 1e-3f) << "tick " << i;
      covered = now;
    }
    // 0.92^200 of the 20 degrees is left.
    EXPECT_NEAR(covered, 20.0f, 1e-3f);
    EXPECT_NEAR(Wrap(YawOf(st.cam()) - c.to), 0.0f, 1e-2f);
  }
}

TEST(CamFollow, PausedCameraHoldsStillAndResumesFromWhereItStopped) {
  CameraStage st([](Scene& s) { s.CreateObject("PauseManager")->AddComponent<game::PauseManager>(); });
  auto* broadcast = st.scene().Find("PauseManager")->GetComponent<game::PauseManager>();
  st.target->transform().SetRotation(math::Euler(0.0f, 90.0f, 0.0f));
  st.PlaceCamera(0.0f, 0.0f);
  st.follow->target = st.target;
  st.Tick(5);
  const float yaw = st.follow->followYaw(), y = st.follow->followHeight();
  const Vector3 held = st.cam().position();

  broadcast->PauseGame();
  ASSERT_TRUE(st.follow->b_Pause);
  // The car moves on and turns; the camera stays where it was.
  st.target->transform().SetPositionAndRotation({0.5f, 0.2f, 0.5f}, math::Euler(0.0f, 120.0f, 0.0f));
  st.Tick(50);
  EXPECT_EQ(st.cam().position(), held);
  EXPECT_EQ(st.follow->followYaw(), yaw);

  broadcast->PauseGame();
  ASSERT_FALSE(st.follow->b_Pause);
  st.Tick();
  // One damped step from the held yaw and height toward the new target: no jump.
  EXPECT_NEAR(st.follow->followYaw(), yaw + (120.0f - yaw) * 0.08f, 1e-3f);
  EXPECT_NEAR(st.follow->followHeight(), y + (0.75f - y) * 0.06f, 1e-4f);
  ExpectBehind(st, st.follow->followYaw(), st.follow->followHeight(), "after resume");
}

TEST(CamFollow, FindsTheLastTaggedCarAtStartOnlyWhenAsked) {
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic ? "automatic" : "not automatic");
    std::vector<GameObject*> targets;
    CameraStage st([&](Scene& s) {
      // Three objects tagged "Car": two with a controller, then one without; and an untagged one
      // with a controller made last.
      auto car = [&](const char* name, bool tagged, bool controller, float x) {
        GameObject* o = s.CreateObject(name);
        if (tagged) o->SetTag("Car");
        o->transform().SetPosition({x, 0.0f, 0.0f});
        GameObject* t = s.CreateObject("camTarget", &o->transform());
        t->transform().SetLocalPosition({0.0f, 0.1f, -0.1f});
        if (controller) {
          auto* cc = o->AddComponent<game::CarController>();
          cc->b_InitInputWhenGameStart = false;
          cc->camTarget = t;
        }
        targets.push_back(t);
      };
      car("A", true, true, 0.0f);
      car("B", true, true, 3.0f);
      car("C", true, false, 6.0f);
      car("D", false, true, 9.0f);
    });
    st.follow->b_Find_Target_Automatically = automatic;
    st.Tick();
    if (!automatic) {
      EXPECT_FALSE(st.follow->target);
      continue;
    }
    ASSERT_EQ(st.follow->target.get(), targets[1]);
    // Straight behind the car from the first tick on.
    st.target = targets[1];
    ExpectBehind(st, 0.0f, targets[1]->transform().position().y + 0.55f, "behind B");
  }
}

TEST(CamFollow, DrawsInFrontOfAWallBetweenItAndTheCarAndBackOutOnceItIsGone) {
  struct Case {
    const char* name;
    int layer;
    float wallZ;  // a 2 m tall wall across the view, this far behind the target
    bool pulled;
  };
  const Case cases[] = {
      {"wall between", content::layers::Wall, -0.8f, true},
      {"prop between", content::layers::Prop, -0.5f, true},
      {"a car is not an obstacle", content::layers::CarBody, -0.8f, false},
      {"wall behind the camera", content::layers::Wall, -1.6f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* wall = nullptr;
    CameraStage st([&](Scene& s) {
      wall = s.CreateObject("Wall");
      wall->SetLayer(c.layer);
      wall->transform().SetPosition({0.0f, 1.0f, c.wallZ});
      wall->AddComponent<BoxCollider>()->size = Vector3(4.0f, 2.0f, 0.1f);
    });
    st.follow->obstacleMask = LayerMask::Of(content::layers::Wall) | LayerMask::Of(content::layers::Prop);
    st.target->transform().SetPosition({0.0f, 0.1f, 0.0f});
    st.PlaceCamera(0.0f, 0.65f);
    st.follow->target = st.target;
    st.Tick();
    EXPECT_EQ(st.follow->pulledIn(), c.pulled);
    const Vector3 at = st.target->transform().position();
    const Vector3 cam = st.cam().position();
    if (!c.pulled) {
      ExpectBehind(st, 0.0f, 0.65f, "full distance");
      continue;
    }
    // On the line from the car to where the camera would be, just in front of the wall, and
    // nothing on the wall's layer between it and the car.
    const Vector3 full(0.0f, 0.65f, -1.3f);
    EXPECT_LT(math::Angle(cam - at, full - at), 0.05f);  // a float angle resolves no finer than ~0.02 degrees
    EXPECT_GT(cam.z, c.wallZ + 0.05f);
    EXPECT_LT(cam.z, c.wallZ + 0.15f);
    RaycastHit hit;
    EXPECT_FALSE(st.scene().physics().Raycast(at, cam - at, hit, math::Distance(cam, at), st.follow->obstacleMask));
    EXPECT_LT(math::Angle(st.cam().forward(), at - cam), 0.05f);

    // The wall goes: the camera is at its full distance on the next tick.
    st.scene().Destroy(wall);
    st.Tick(2);
    EXPECT_FALSE(st.follow->pulledIn());
    ExpectBehind(st, 0.0f, 0.65f, "wall gone");
  }
}

TEST(CamFollow, TrackCameraSitsBehindThePlayersCarThroughTheCountdown) {
  testing_support::RaceWorld w;
  w.Load();
  w.RunUntil(0.5);  // set up, the countdown running
  GameObject* camObj = w.scene().FindWithTag("CarCamera");
  ASSERT_TRUE(camObj);
  auto* follow = camObj->GetComponent<Cam_Follow>();
  ASSERT_TRUE(follow);
  EXPECT_TRUE(camObj->GetComponent<SceneCamera>());
  EXPECT_TRUE(camObj->GetComponent<TickInterpolated>());
  game::CarController* player = w.car(1);
  ASSERT_TRUE(player);
  ASSERT_EQ(follow->target.get(), player->camTarget.get());
  // Behind the car (the side its back faces), close in over the gap to the row behind, above it,
  // looking at it: no swing in from elsewhere.
  const Vector3 at = player->camTarget->transform().position();
  const Vector3 cam = camObj->transform().position();
  EXPECT_NEAR(glm::dot(cam - at, player->transform().forward()), -follow->gridDistance, 0.05f);
  EXPECT_NEAR(cam.y - at.y, follow->height, 0.08f);
  EXPECT_LT(math::Angle(camObj->transform().forward(), at - cam), 0.5f);
  // No other car stands in the view of the player's car: none lies in the cone of 30 degrees
  // about the camera's line of sight, nearer than the player's car.
  const Vector3 sight = glm::normalize(at - cam);
  for (int n = 2; n <= 4; ++n) {
    const Vector3 other = w.car(n)->transform().position() - cam;
    if (glm::dot(other, sight) <= 0.0f || math::Magnitude(other) > math::Distance(at, cam)) continue;
    EXPECT_GT(math::Angle(sight, other), 30.0f) << "car " << n << " fills the view of the player's car";
  }
  // Once the race is on, the camera eases back out to its chase distance.
  w.RunUntil(10.0);
  EXPECT_EQ(follow->followDistance(), follow->distance);
}

TEST(CamFollow, UnderReducedMotionAHardTurnSwingsTheViewRoundMoreSlowly) {
  // The car turns 90 degrees at once; the camera's fastest swing in one tick and how far it has
  // swung after a quarter of a second, with the choice off and on.
  struct Swing {
    float fastest = 0.0f, afterQuarterSecond = 0.0f, settled = 0.0f;
  };
  auto swing = [](bool reducedMotion) {
    CameraStage st;
    game::SaveStore::Of(st.engine).Save(game::keys::ReducedMotion, reducedMotion);
    st.PlaceCamera(0.0f, 0.55f);
    st.follow->target = st.target;
    st.target->transform().SetRotation(math::Euler(0.0f, 90.0f, 0.0f));
    Swing s;
    float last = 0.0f;
    for (int i = 1; i <= 150; ++i) {
      st.Tick();
      const float now = Wrap(YawOf(st.cam()));
      s.fastest = std::max(s.fastest, now - last);
      if (i == 12) s.afterQuarterSecond = now;
      last = now;
    }
    s.settled = last;
    return s;
  };
  const Swing normal = swing(false), calm = swing(true);
  EXPECT_LT(calm.fastest, 0.6f * normal.fastest) << calm.fastest << " against " << normal.fastest << " degrees a tick";
  EXPECT_LT(calm.afterQuarterSecond, 0.75f * normal.afterQuarterSecond);
  EXPECT_NEAR(calm.settled, 90.0f, 0.5f) << "it still ends behind the car";
}
