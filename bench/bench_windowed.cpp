// A timed run of the windowed frame loop: how fast frames come, where their time goes, how soon
// the first one is on screen and how much memory the process peaks at.
//
//   ninja -C build-bench bench_windowed && ./build-bench/bench/bench_windowed [frames]
//   LP_NUM_THREADS=2 ./build-bench/bench/bench_windowed       (a two-core machine)
//
// SDL's off-screen driver (an EGL pbuffer) unless SDL_VIDEODRIVER says otherwise; 1280x720, no
// vsync, sound on SDL's dummy driver (mixed, not played), the render settings the machine gets
// (RenderQuality). The scene stands in for a race: a ground, a road oval with kerbs, 47 props
// (about 10k triangles in all), four cars (a body and four wheels, one mesh each) driven round
// the oval on kinematic bodies at 3 m/s, a chase camera behind the first, a motor sound per car,
// and a HUD canvas with the position, lap and clock texts rewritten every frame and the five
// driving buttons. Frames run with the real clock (the physics catches up at 50 ticks a second).
//
// Prints one line: fps, milliseconds a frame and the share of simulation, 3D scene, UI and
// present, seconds from the start of main to the first frame shown, and the peak resident memory.
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/TimedWindow.h"
#include "bench/BenchScenery.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/render/WindowedRunner.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

// Drives its car round the oval at 3 m/s.
class OvalDriver : public Component {
 public:
  float angle = 0.0f;
 protected:
  void FixedUpdate() override {
    const float dt = time().fixedDeltaTime();
    angle += 3.0f * dt / 6.5f;  // about 6.5 m of oval a radian
    RigidBody* body = GetComponent<RigidBody>();
    const Vector3 p = bench_scenery::OvalPoint(angle) + Vector3(0, 0.06f, 0);
    const Vector3 ahead = bench_scenery::OvalPoint(angle + 0.05f) - bench_scenery::OvalPoint(angle);
    body->MovePosition(p);
    body->MoveRotation(glm::quatLookAtLH(glm::normalize(ahead), Vector3(0, 1, 0)));
  }
};

// Follows car 0 from behind and above.
class Chase : public Component {
 public:
  Ref<GameObject> target;
 protected:
  void LateUpdate() override {
    if (!target) return;
    const Transform& t = target->transform();
    const Vector3 eye = t.position() - t.forward() * 1.2f + Vector3(0, 0.55f, 0);
    const Camera c = Camera::LookAt(eye, t.position() + Vector3(0, 0.1f, 0));
    transform().SetPosition(c.position);
    transform().SetRotation(c.rotation);
  }
};

// Rewrites the HUD texts every frame, as the race's would.
class Hud : public Component {
 public:
  Text* clock = nullptr;
  Text* lap = nullptr;
 protected:
  void Update() override {
    const double t = time().timeSinceLevelLoad();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%05.2f", static_cast<int>(t / 60), std::fmod(t, 60.0));
    clock->text = buf;
    lap->text = "Lap " + std::to_string(1 + static_cast<int>(t / 20) % 3) + "/3";
  }
};

Mesh Car(const Vector4& paint) {
  Mesh m = MeshBuilder::Box({0.2f, 0.08f, 0.4f}, paint);
  m.Append(MeshBuilder::Box({0.16f, 0.06f, 0.18f}, Vector4(0.6f, 0.8f, 0.95f, 1)), glm::translate(Matrix4(1.0f), Vector3(0, 0.07f, -0.03f)));
  for (int i = 0; i < 4; ++i) {
    const Vector3 at((i % 2 ? 1.0f : -1.0f) * 0.11f, -0.03f, (i < 2 ? 1.0f : -1.0f) * 0.13f);
    m.Append(MeshBuilder::Cylinder(0.04f, 0.03f, 12, Vector4(0.1f, 0.1f, 0.1f, 1), Vector4(0.7f, 0.7f, 0.7f, 1)),
             glm::translate(Matrix4(1.0f), at) * glm::rotate(Matrix4(1.0f), math::Pi / 2, Vector3(0, 0, 1)));
  }
  return m;
}

GameObject* Ui(Scene& s, Transform* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* o = s.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

void BuildRace(Scene& s) {
  Environment env;
  env.shadows.lowestGround = 0.0f;
  s.CreateObject("Environment")->AddComponent<SceneEnvironment>(env);
  s.CreateObject("Ground")->AddComponent<MeshRenderer>(
      std::make_shared<const Mesh>(MeshBuilder::Quad({60, 60}, Vector4(0.62f, 0.5f, 0.36f, 1))), Vector4(1.0f), ShadowCasting::Off);
  s.CreateObject("Track")->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(bench_scenery::Track(0.02f)), Vector4(1.0f),
                                                     ShadowCasting::Off);
  auto props = std::make_shared<const Mesh>(bench_scenery::Prop(6));
  for (int i = 0; i < 47; ++i) {
    GameObject* p = s.CreateObject("Prop");
    const Matrix4 at = bench_scenery::PropPlace(i, 47);
    p->transform().SetPosition(Vector3(at[3]));
    p->transform().SetRotation(glm::quat_cast(glm::mat3(at)));
    p->AddComponent<MeshRenderer>(props);
  }
  const Vector4 paints[] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.9f, 1}, {0.95f, 0.8f, 0.1f, 1}, {0.1f, 0.7f, 0.3f, 1}};
  GameObject* first = nullptr;
  for (int i = 0; i < 4; ++i) {
    GameObject* car = s.CreateObject("Car" + std::to_string(i));
    car->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(Car(paints[i])));
    auto* body = car->AddComponent<RigidBody>();
    body->SetKinematic(true);
    car->AddComponent<OvalDriver>()->angle = -0.12f * static_cast<float>(i);
    auto* motor = car->AddComponent<AudioSource>();
    motor->clip = std::make_shared<const AudioClip>(AudioClip{"motor", 1.0f, nullptr});
    motor->loop = true;
    motor->spatialBlend = 1.0f;
    motor->Play();
    if (!first) first = car;
  }
  GameObject* cam = s.CreateObject("CarCamera");
  cam->AddComponent<SceneCamera>();
  cam->AddComponent<Chase>()->target = Ref<GameObject>(first);

  GameObject* canvas = s.CreateObject("Canvas_Hud");
  canvas->AddComponent<Canvas>()->referenceResolution = Vector2(1280, 720);
  auto text = [&](const char* name, Vector2 anchor, Vector2 pos, const char* s0) {
    Text* t = Ui(s, &canvas->transform(), name, anchor, pos, {260, 60})->AddComponent<Text>();
    t->text = s0;
    t->fontSize = 40;
    return t;
  };
  text("Txt_Position", {0, 1}, {20, -20}, "1/4");
  Hud* hud = canvas->AddComponent<Hud>();
  hud->lap = text("Txt_Lap", {0.5f, 1}, {0, -20}, "Lap 1/3");
  hud->clock = text("Txt_Clock", {1, 1}, {-20, -20}, "00:00.00");
  const char* buttons[] = {"Btn_Left", "Btn_Right", "Btn_Accelerate", "Btn_Brake", "Btn_Respawn"};
  const Vector2 places[] = {{30, 30}, {190, 30}, {-30, 30}, {-190, 30}, {-30, 190}};
  for (int i = 0; i < 5; ++i) {
    GameObject* b = Ui(s, &canvas->transform(), buttons[i], {i < 2 ? 0.0f : 1.0f, 0}, places[i], {140, 140});
    b->AddComponent<Image>()->color = Vector4(1, 1, 1, 0.35f);
    b->AddComponent<Button>();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine(EngineConfig{1, false});
  engine.RegisterScene("race", BuildRace);
  engine.LoadScene("race");
  return bench::RunTimedWindow("bench_windowed", engine, frames);
}
