#include "content/IntroScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/time/Time.h"
#include "story/DialogueHandler.h"
#include "story/TimelineActivator.h"

using namespace platform;

namespace content {

namespace {

using look::Rgb;

const Vector4 kBoards = Rgb(0.66f, 0.47f, 0.30f);
const Vector4 kWall = Rgb(0.90f, 0.84f, 0.72f);
const Vector4 kRug = Rgb(0.36f, 0.52f, 0.72f);
const Vector4 kSkin = Rgb(0.96f, 0.78f, 0.62f);

GameObject* Show(Scene& s, const std::string& name, Transform* parent, Mesh mesh, Vector3 at) {
  GameObject* o = s.CreateObject(name, parent);
  o->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(std::move(mesh)), Vector4(1.0f), ShadowCasting::On);
  o->transform().SetLocalPosition(at);
  return o;
}

// A child's idle sway: a slow nod of the whole figure, each child at its own phase.
class ChildSway : public Component {
 public:
  float phase = 0.0f;  // rad
  float yaw = 0.0f;    // degrees: which way the child faces

 protected:
  void Update() override {
    const float t = static_cast<float>(time().time());
    transform().SetLocalEulerAngles(Vector3(3.0f * std::sin(1.7f * t + phase), yaw, 2.0f * std::sin(1.1f * t + phase)));
  }
};

// An old car rolling slowly across the rug, slowing to a stop.
class RollingCar : public Component {
 public:
  Vector3 velocity{0.0f};  // m/s at the start
  float drag = 0.25f;      // 1/s: a worn car coasts to a stop in a few seconds

 protected:
  void Update() override {
    transform().Translate(velocity * time().deltaTime());
    velocity *= std::max(0.0f, 1.0f - drag * time().deltaTime());
  }
};

// The camera before the cut-scene: a slow dolly towards the children.
class CameraDolly : public Component {
 public:
  Vector3 from{0.0f}, to{0.0f}, target{0.0f};
  float seconds = 10.0f;  // s of game time for the whole move

 protected:
  void Update() override {
    const float k = std::min(1.0f, static_cast<float>(time().timeSinceLevelLoad()) / seconds);
    transform().SetPosition(from + (to - from) * k);
    transform().LookAt(target);
  }
};

// The cut-scene: shown by the TimelineActivator, it brings up the dialogue, cuts the camera to
// whoever speaks and goes on to the tutorial race when the last line is over.
class IntroCutScene : public Component {
 public:
  Ref<GameObject> dialogue;
  Ref<game::DialogueHandler> handler;
  Ref<GameObject> camera;
  Ref<CameraDolly> dolly;
  Vector3 children[3] = {};

 protected:
  void OnEnable() override {
    started_ = time().realtimeSinceStartup();
    if (CameraDolly* d = dolly.get()) d->SetEnabled(false);
    if (GameObject* o = dialogue.get()) o->SetActive(true);
  }
  void Update() override {
    // Who speaks when: line 0 and 1 the first child, line 2 the second, line 3 the third.
    const double t = time().realtimeSinceStartup() - started_;
    const int speaker = t < 8.5 ? 0 : t < 13.5 ? 1 : 2;
    if (GameObject* cam = camera.get()) {
      const Vector3 face = children[speaker] + Vector3(0.0f, 0.25f, 0.0f);
      cam->transform().SetPosition(face + Vector3(0.35f, 0.15f, -0.9f));
      cam->transform().LookAt(face);
    }
    game::DialogueHandler* h = handler.get();
    if (h && h->dialogueDone() && !ended_) {
      ended_ = true;
      h->EndIntro();
    }
  }

 private:
  double started_ = 0.0;
  bool ended_ = false;
};

// Escape skips the intro.
class IntroSkip : public Component {
 public:
  Ref<game::DialogueHandler> handler;

 protected:
  void Update() override {
    if (skipped_ || !input().GetKeyDown(KeyCode::Escape)) return;
    skipped_ = true;
    if (game::DialogueHandler* h = handler.get()) h->EndIntro();
  }

 private:
  bool skipped_ = false;
};

void BuildRoom(Scene& s) {
  GameObject* root = s.CreateObject("Intro_Room");
  Environment env;
  env.clearColor = {0.93f, 0.89f, 0.82f, 1.0f};
  env.sun.direction = math::Normalized(Vector3(0.35f, -0.9f, 0.25f));  // the hub's lamp light, high
  env.sun.color = {1.0f, 0.86f, 0.66f};
  env.sun.intensity = 1.1f;
  env.skyColor = {0.92f, 0.90f, 0.88f};
  env.groundColor = {0.60f, 0.44f, 0.30f};
  env.ambientIntensity = 0.55f;
  env.fog.enabled = false;
  env.shadows.distance = 5.0f;
  root->AddComponent<SceneEnvironment>(env);
  Transform* t = &root->transform();
  Show(s, "Floor", t, MeshBuilder::Box(Vector3(6.0f, 0.02f, 6.0f), kBoards), Vector3(0.0f, -0.01f, 0.0f));
  Show(s, "Wall_Back", t, MeshBuilder::Box(Vector3(6.0f, 2.6f, 0.05f), kWall), Vector3(0.0f, 1.3f, 2.0f));
  Show(s, "Wall_Side", t, MeshBuilder::Box(Vector3(0.05f, 2.6f, 6.0f), kWall), Vector3(-2.0f, 1.3f, 0.0f));
  Show(s, "Rug", t, MeshBuilder::Disc(1.1f, 32, kRug, Rgb(0.28f, 0.40f, 0.58f)), Vector3(0.0f, 0.003f, 0.0f));
}

// A child sitting on the floor: body, head, two arms (metres; about 0.6 m tall sitting).
void BuildChild(Scene& s, int n, Vector3 at, float yaw, const Vector4& shirt) {
  GameObject* c = s.CreateObject("Child" + std::to_string(n));
  c->transform().SetLocalPosition(at);
  auto* sway = c->AddComponent<ChildSway>();
  sway->yaw = yaw;
  sway->phase = 2.1f * static_cast<float>(n);
  Transform* t = &c->transform();
  Show(s, "Body", t, MeshBuilder::Cylinder(0.11f, 0.34f, 16, shirt, shirt), Vector3(0.0f, 0.17f, 0.0f));
  Show(s, "Head", t, MeshBuilder::Sphere(0.1f, 12, 16, kSkin), Vector3(0.0f, 0.44f, 0.0f));
  Show(s, "Arm_L", t, MeshBuilder::Box(Vector3(0.05f, 0.24f, 0.05f), shirt), Vector3(-0.14f, 0.2f, 0.04f));
  Show(s, "Arm_R", t, MeshBuilder::Box(Vector3(0.05f, 0.24f, 0.05f), shirt), Vector3(0.14f, 0.2f, 0.04f));
}

// An old toy car: a faded box body on four dark wheels, about 0.4 m long like the race's cars.
GameObject* BuildOldCar(Scene& s, int n, Vector3 at, const Vector4& paint) {
  GameObject* car = s.CreateObject("OldCar" + std::to_string(n));
  car->SetTag("Car");
  car->transform().SetLocalPosition(at);
  Transform* t = &car->transform();
  Show(s, "Body", t, MeshBuilder::Box(Vector3(0.18f, 0.08f, 0.4f), paint), Vector3(0.0f, 0.07f, 0.0f));
  const Vector4 tyre = Rgb(0.12f, 0.12f, 0.12f);
  for (int i = 0; i < 4; ++i) {
    GameObject* w = Show(s, "Wheel" + std::to_string(i), t, MeshBuilder::Cylinder(0.035f, 0.03f, 12, tyre, tyre),
                         Vector3(i % 2 ? 0.1f : -0.1f, 0.035f, i < 2 ? 0.13f : -0.13f));
    w->transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
  }
  return car;
}

// The three speech bubbles near the top of the screen, one above each child's side.
game::DialogueHandler* BuildDialogue(Scene& s) {
  GameObject* canvas = menu::Screen(s, "Canvas_Dialogue", 20);
  GameObject* holder = s.CreateObject("Dialogue", &canvas->transform());
  auto* h = holder->AddComponent<game::DialogueHandler>();
  Ref<GameObject>* boxes[] = {&h->dialogueBox1, &h->dialogueBox2, &h->dialogueBox3};
  Ref<Text>* texts[] = {&h->dialogueText1, &h->dialogueText2, &h->dialogueText3};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    GameObject* box = menu::Panel(s, "DialogueBox" + n, &canvas->transform(), Vector2(0.5f, 1.0f),
                                  Vector2(-360.0f + 360.0f * static_cast<float>(i), -110.0f), Vector2(420.0f, 150.0f));
    *texts[i] = menu::Label(menu::Fill(s, "DialogueText" + n, &box->transform(), 14.0f), "", 24.0f, TextAnchor::MiddleCenter);
    *boxes[i] = box;
    box->SetActive(false);
  }
  holder->SetActive(false);  // the cut-scene brings it up
  return h;
}

}  // namespace

void BuildIntroScene(Scene& s) {
  BuildRoom(s);
  const Vector3 kids[3] = {Vector3(-0.6f, 0.0f, 0.5f), Vector3(0.0f, 0.0f, 0.8f), Vector3(0.6f, 0.0f, 0.5f)};
  BuildChild(s, 1, kids[0], 160.0f, Rgb(0.85f, 0.25f, 0.22f));
  BuildChild(s, 2, kids[1], 180.0f, Rgb(0.22f, 0.55f, 0.35f));
  BuildChild(s, 3, kids[2], 200.0f, Rgb(0.95f, 0.75f, 0.20f));
  BuildOldCar(s, 1, Vector3(-0.35f, 0.0f, 0.1f), Rgb(0.55f, 0.45f, 0.42f));
  BuildOldCar(s, 2, Vector3(0.4f, 0.0f, 0.05f), Rgb(0.45f, 0.50f, 0.55f));
  // m/s: pushed by the first child, it coasts about a metre across the rug.
  GameObject* rolling = BuildOldCar(s, 3, Vector3(-0.5f, 0.0f, 0.25f), Rgb(0.60f, 0.30f, 0.28f));
  rolling->AddComponent<RollingCar>()->velocity = Vector3(0.25f, 0.0f, -0.05f);

  GameObject* cam = s.CreateObject("Main Camera");
  auto* lens = cam->AddComponent<SceneCamera>();
  lens->fieldOfView = 45.0f;  // degrees: the three children in frame at the dolly's end
  lens->nearClip = 0.05f;
  lens->farClip = 20.0f;
  auto* dolly = cam->AddComponent<CameraDolly>();
  dolly->from = Vector3(0.0f, 1.0f, -2.4f);
  dolly->to = Vector3(0.0f, 0.7f, -1.3f);
  dolly->target = Vector3(0.0f, 0.3f, 0.5f);

  game::DialogueHandler* dialogue = BuildDialogue(s);

  GameObject* activatorObject = s.CreateObject("TimelineActivator");
  auto* music = s.CreateObject("Intro_Music", &activatorObject->transform())->AddComponent<AudioSource>();
  music->clip = std::make_shared<const AudioClip>(AudioClip{"music_hub", 16.0f, nullptr});  // the hub's tune
  music->volume = 0.4f;  // the hub's music level
  music->loop = true;
  music->playOnAwake = true;
  music->mixerGroup = "Music";

  GameObject* timeline = s.CreateObject("Timeline");
  auto* cut = timeline->AddComponent<IntroCutScene>();
  cut->dialogue = &dialogue->gameObject();
  cut->handler = dialogue;
  cut->camera = cam;
  cut->dolly = dolly;
  for (int i = 0; i < 3; ++i) cut->children[i] = kids[i];
  timeline->SetActive(false);

  auto* activator = activatorObject->AddComponent<game::TimelineActivator>();
  activator->timeline = timeline;
  activator->bgMusic = music;
  s.CreateObject("IntroSkip")->AddComponent<IntroSkip>()->handler = dialogue;
}

void RegisterIntroScene(Engine& engine) {
  engine.RegisterScene(kIntroIsLive ? kIntroScene : kIntroPreviewScene, [](Scene& s) { BuildIntroScene(s); });
}

}  // namespace content
