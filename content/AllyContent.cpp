// The allies' pieces in a track scene: the bull, horse and tank the player's car turns into, the
// bull's hit sphere, the police squad with its banner, the agent's car with its missile, and the
// child Zuvor at his spawn points beside the road.
//
// Scale: 1 unit = 1 m, the toy cars are 0.4 m long and ride with their root 0.1 m above the floor.
// The power models hang under a car's body group at a fixed local drop (the bull and horse 0.179 m,
// the tank 0.03 m), so each model is built with its feet that far above its own origin.
#include "content/PowerContent.h"
#include "content/ReducedMotion.h"

#include <algorithm>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/CarTemplates.h"
#include "content/Catalogue.h"
#include "content/Layers.h"
#include "content/LookParts.h"
#include "content/TrackData.h"
#include "opponents/CarAI.h"
#include "opponents/RandomAICarSpwaner.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TickInterpolated.h"
#include "platform/render/TrailRenderer.h"
#include "platform/route/RouteCircuit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "powers/ActivatePolice.h"
#include "powers/BoyAnimator.h"
#include "powers/BoySoundController.h"
#include "powers/CallKidManager.h"
#include "powers/CustomProjectile.h"
#include "powers/JohnWickCar.h"
#include "powers/JohnWickHandler.h"
#include "powers/NitrosHandler.h"
#include "powers/PickUpCar.h"
#include "powers/PoliceCar.h"
#include "powers/TurnBoy.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace content {

using look::Rgb;
using look::At;

namespace {

// Player numbers of the allies' cars: outside the four-car grid.
constexpr int kFirstPoliceNumber = 5;  // the two police cars: 5 and 6
constexpr int kPatrolCar = 50;  // the garage's patrol car and agent's car: the allies look like them
constexpr int kAgentsCar = 88;
constexpr int kAgentNumber = 7;

// Where the police wait: this far behind the grid's last row, one car behind the other in two
// lanes, so that neither starts inside the other's catch volume.
constexpr float kPoliceBehindGrid = 1.2f;  // m behind the last row
constexpr float kPoliceSpacing = 1.0f;     // m between the two police cars along the road
constexpr float kPoliceLane = 0.35f;       // m either side of the centre line

// The child figures stand this far from the road's edge, facing it, at these shares of the lap.
constexpr float kChildSetBack = 0.35f;     // m outside the road's edge (the walls are 5 cm thick)
constexpr float kChildSpots[] = {0.12f, 0.37f, 0.62f, 0.87f};
// How far he carries a car, and how near the road's edge he may put one down.
constexpr float kChildCarry = 3.0f;         // m along the road: a few steps, about seven car lengths
constexpr float kDropEdgeClearance = 0.2f;  // m from a put-down car's centre to the edge: half its width and a margin

Matrix4 Turn(const Matrix4& m, float degrees, const Vector3& axis) { return glm::rotate(m, degrees * math::Deg2Rad, axis); }

void Box(Mesh& m, const Vector3& size, const Vector4& colour, float x, float y, float z) {
  m.Append(MeshBuilder::Box(size, colour), At(x, y, z));
}
void Ball(Mesh& m, float r, const Vector4& colour, float x, float y, float z) {
  m.Append(MeshBuilder::Sphere(r, 6, 10, colour), At(x, y, z));
}
// A cylinder whose axis is turned from y by `tilt` degrees about x (90: along z).
void Rod(Mesh& m, float r, float length, const Vector4& colour, const Matrix4& at) {
  m.Append(MeshBuilder::Cylinder(r, length, 8, colour, colour), at);
}

std::shared_ptr<const Mesh> Shared(Mesh m) { return std::make_shared<const Mesh>(std::move(m)); }

GameObject* Piece(Scene& s, const std::string& name, Transform* parent, std::shared_ptr<const Mesh> mesh, const Vector3& local = Vector3(0.0f)) {
  GameObject* o = s.CreateObject(name, parent);
  o->transform().SetLocalPosition(local);
  o->AddComponent<MeshRenderer>(std::move(mesh));
  return o;
}

// --- The charges and the tank --------------------------------------------------------------

// A four-legged beast about 0.5 m long facing +z, feet `feet` above the origin. `bull`: heavy,
// dark, horns and a lowered head; else a slimmer brown horse with a raised neck, mane and tail.
Mesh Beast(bool bull, float feet) {
  Mesh m;
  const Vector4 coat = bull ? Rgb(0.16f, 0.12f, 0.11f) : Rgb(0.55f, 0.33f, 0.16f);
  const Vector4 dark = bull ? Rgb(0.08f, 0.06f, 0.06f) : Rgb(0.22f, 0.13f, 0.07f);
  const Vector4 hoof = Rgb(0.1f, 0.1f, 0.1f);
  const float leg = bull ? 0.14f : 0.18f;
  const float bodyY = feet + leg + (bull ? 0.07f : 0.055f);
  const Vector3 body = bull ? Vector3(0.2f, 0.16f, 0.4f) : Vector3(0.15f, 0.12f, 0.38f);
  Box(m, body, coat, 0.0f, bodyY, 0.0f);
  if (bull) Box(m, {0.21f, 0.08f, 0.14f}, coat, 0.0f, bodyY + 0.08f, 0.1f);  // the hump over the shoulders
  for (float x : {-0.06f, 0.06f})
    for (float z : {-0.15f, 0.14f}) {
      Box(m, {0.045f, leg, 0.045f}, coat, x, feet + leg * 0.5f, z);
      Box(m, {0.05f, 0.025f, 0.05f}, hoof, x, feet + 0.0125f, z);
    }
  if (bull) {
    // Head low and forward, a pale muzzle, two white horns curving up.
    Box(m, {0.13f, 0.12f, 0.12f}, coat, 0.0f, bodyY - 0.01f, 0.25f);
    Box(m, {0.1f, 0.06f, 0.05f}, Rgb(0.45f, 0.38f, 0.36f), 0.0f, bodyY - 0.04f, 0.32f);
    for (float side : {-1.0f, 1.0f}) {
      const Vector4 horn = Rgb(0.95f, 0.92f, 0.82f);
      Rod(m, 0.012f, 0.09f, horn, Turn(At(side * 0.095f, bodyY + 0.05f, 0.25f), side * -60.0f, math::Forward));
      Rod(m, 0.009f, 0.06f, horn, Turn(At(side * 0.135f, bodyY + 0.1f, 0.26f), side * -10.0f, math::Forward));
    }
    for (float x : {-0.035f, 0.035f}) Box(m, {0.02f, 0.02f, 0.01f}, Rgb(0.9f, 0.15f, 0.1f), x, bodyY + 0.02f, 0.312f);  // angry eyes
    Rod(m, 0.01f, 0.18f, dark, Turn(At(0.0f, bodyY, -0.25f), -30.0f, math::Right));  // tail
  } else {
    // Neck up and forward, head, ears, a dark mane and tail.
    Box(m, {0.07f, 0.2f, 0.08f}, coat, 0.0f, bodyY + 0.12f, 0.19f);
    Box(m, {0.075f, 0.08f, 0.17f}, coat, 0.0f, bodyY + 0.22f, 0.25f);
    Box(m, {0.02f, 0.2f, 0.05f}, dark, 0.0f, bodyY + 0.14f, 0.15f);
    for (float x : {-0.025f, 0.025f}) Box(m, {0.015f, 0.04f, 0.015f}, coat, x, bodyY + 0.28f, 0.2f);
    Box(m, {0.03f, 0.16f, 0.03f}, dark, 0.0f, bodyY - 0.04f, -0.21f);
    Box(m, {0.16f, 0.012f, 0.12f}, Rgb(0.75f, 0.1f, 0.1f), 0.0f, bodyY + 0.065f, 0.0f);  // saddle cloth
  }
  return m;
}

// A green toy tank, feet `feet` above its origin: hull on two tracks, a turret with its cannon
// pointing ahead (+z).
Mesh TankHull(float feet) {
  Mesh m;
  const Vector4 green = Rgb(0.28f, 0.45f, 0.2f), darkGreen = Rgb(0.18f, 0.3f, 0.13f), track = Rgb(0.12f, 0.12f, 0.12f);
  for (float x : {-0.11f, 0.11f}) {
    Box(m, {0.07f, 0.07f, 0.44f}, track, x, feet + 0.035f, 0.0f);
    for (float z : {-0.16f, -0.053f, 0.053f, 0.16f})
      Rod(m, 0.028f, 0.074f, Rgb(0.3f, 0.3f, 0.3f), Turn(At(x, feet + 0.035f, z), 90.0f, math::Forward));
  }
  Box(m, {0.26f, 0.07f, 0.42f}, green, 0.0f, feet + 0.09f, 0.0f);
  Box(m, {0.2f, 0.02f, 0.1f}, darkGreen, 0.0f, feet + 0.12f, 0.17f);  // sloped front plate
  return m;
}
Mesh TankTurret() {
  Mesh m;
  const Vector4 green = Rgb(0.32f, 0.5f, 0.22f), darkGreen = Rgb(0.18f, 0.3f, 0.13f);
  Box(m, {0.16f, 0.06f, 0.18f}, green, 0.0f, 0.03f, 0.0f);
  Rod(m, 0.03f, 0.02f, darkGreen, At(0.0f, 0.07f, -0.03f));  // hatch
  Box(m, {0.06f, 0.006f, 0.04f}, Rgb(0.95f, 0.85f, 0.2f), 0.0f, 0.062f, 0.05f);  // a yellow star plate
  return m;
}
Mesh TankCannon() {
  Mesh m;
  Rod(m, 0.016f, 0.26f, Rgb(0.2f, 0.32f, 0.15f), Turn(At(0.0f, 0.0f, 0.13f), 90.0f, math::Right));
  Rod(m, 0.022f, 0.04f, Rgb(0.14f, 0.22f, 0.1f), Turn(At(0.0f, 0.0f, 0.26f), 90.0f, math::Right));  // muzzle
  return m;
}

TemplateRef BeastTemplate(bool bull) {
  return MakeTemplate(bull ? "Bull" : "Horse", [bull](Scene& s) {
    static const auto mesh = Shared(Beast(true, 0.079f));
    static const auto horse = Shared(Beast(false, 0.079f));
    GameObject* root = s.CreateObject(bull ? "Bull" : "Horse");
    root->AddComponent<MeshRenderer>(bull ? mesh : horse);
    ParticleSettings dust = ParticlePresets::WheelDust();  // dust kicked up by the hooves
    dust.rateOverTime = 30.0f;
    dust.playOnAwake = true;
    GameObject* hooves = s.CreateObject("HoofDust", &root->transform());
    hooves->transform().SetLocalPosition(Vector3(0.0f, 0.09f, -0.2f));
    hooves->SetTag("ParticleSystem");
    hooves->AddComponent<ParticleSystem>(std::move(dust));
    return root;
  });
}

TemplateRef TankTemplate() {
  return MakeTemplate("Tank", [](Scene& s) {
    static const auto hull = Shared(TankHull(0.07f));
    static const auto turret = Shared(TankTurret());
    static const auto cannon = Shared(TankCannon());
    GameObject* root = s.CreateObject("Tank");
    root->AddComponent<MeshRenderer>(hull);
    GameObject* t = Piece(s, "Turret", &root->transform(), turret, {0.0f, 0.195f, -0.02f});
    Piece(s, "Cannon", &t->transform(), cannon, {0.0f, 0.03f, 0.08f});
    return root;
  });
}

// The sphere the bull leaves on a car it rams: a trigger that only marks the car for its second.
TemplateRef RamSphereTemplate() {
  return MakeTemplate("InvisibleSphere", [](Scene& s) {
    GameObject* o = s.CreateObject("InvisibleSphere");
    o->SetLayer(layers::IgnoreRaycast);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.25f;  // m: just round a toy car
    ParticleSettings stars = ParticlePresets::ImpactSparks();  // a puff of sparks shows the hit
    stars.maxParticles = 24;
    o->AddComponent<ParticleSystem>(std::move(stars));
    o->SetTag("ParticleSystem");
    return o;
  });
}

// --- Effects ---------------------------------------------------------------------------------

// A burst of puffs in `colours`, removing itself when done.
TemplateRef Puff(const std::string& name, std::vector<Vector4> colours, float size, int count) {
  return MakeTemplate(name, [name, colours, size, count](Scene& s) {
    GameObject* o = s.CreateObject(name);
    o->SetTag("ParticleSystem");
    ParticleSettings p = ParticlePresets::RespawnCloud();
    p.startColor.palette = colours;
    p.startSize = MinMaxFloat::Between(size * 0.6f, size);
    p.bursts = {ParticleBurst{0.0f, count}};
    p.maxParticles = std::max(count, 8);
    p.stopAction = ParticleStopAction::Destroy;
    o->AddComponent<ParticleSystem>(std::move(p));
    CalmEffectIfChosen(s, *o);
    return o;
  });
}

// Red and blue flashes over a caught car, for the 7 s of the catch (a steady glow under reduced
// motion).
TemplateRef CaughtLightsTemplate() {
  return MakeTemplate("PoliceCaught", [](Scene& s) {
    GameObject* o = s.CreateObject("PoliceCaught");
    o->SetTag("ParticleSystem");
    ParticleSettings p = ParticlePresets::ImpactSparks();
    p.looping = true;
    p.duration = 0.5f;
    p.bursts = {ParticleBurst{0.0f, 6}, ParticleBurst{0.25f, 6}};
    p.startColor.palette = {Rgb(1.0f, 0.1f, 0.1f), Rgb(0.15f, 0.35f, 1.0f)};
    p.gravityModifier = 0.1f;
    o->AddComponent<ParticleSystem>(std::move(p));
    CalmEffectIfChosen(s, *o);
    return o;
  });
}

// --- The allies' cars ----------------------------------------------------------------------

RoutePoint BehindGrid(const TrackData& t, const RouteCircuit& route, float extra, float lane, float& distance) {
  const float lastRow = t.gridRows.empty() ? 0.0f : *std::max_element(t.gridRows.begin(), t.gridRows.end());
  distance = route.Length() - (lastRow + extra);
  RoutePoint p = route.GetRoutePoint(distance);
  p.position += math::Normalized(glm::cross(math::Up, p.direction)) * lane + Vector3(0.0f, 0.15f, 0.0f);
  return p;
}

void BuildPolice(Scene& s, const TrackData& t, const RouteCircuit& route) {
  CarSpec spec;
  spec.name = "PoliceCar";
  spec.look = CatalogueLook(kPatrolCar);  // the garage's patrol car: white, with its light bar and door bands
  const TemplateRef police = MakeCarTemplate(spec);
  const TemplateRef entry = Puff("PoliceEntry", {Rgb(0.9f, 0.9f, 0.95f), Rgb(0.3f, 0.45f, 1.0f), Rgb(1.0f, 0.3f, 0.3f)}, 0.25f, 14);
  const TemplateRef caught = CaughtLightsTemplate();

  GameObject* squadObj = s.CreateObject("ActivatePolice");
  auto* squad = squadObj->AddComponent<game::ActivatePolice>();
  for (int i = 0; i < 2; ++i) {
    float distance = 0.0f;
    const RoutePoint p = BehindGrid(t, route, kPoliceBehindGrid + kPoliceSpacing * static_cast<float>(i),
                                    i == 0 ? -kPoliceLane : kPoliceLane, distance);
    GameObject* car = game::RandomAICarSpwaner::SpawnAmbientCar(s, *police, kFirstPoliceNumber + i, p.position,
                                                                math::LookRotation(p.direction));
    if (!car) continue;
    car->SetName("PoliceCar_" + std::to_string(i + 1));
    auto* cc = car->GetComponent<game::CarController>();
    // The catch volume: a little larger than the car, so a touch of bumpers counts.
    auto* zone = car->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = Vector3(0.3f, 0.1f, 0.52f);
    auto* pc = car->AddComponent<game::PoliceCar>();
    pc->carController = cc;
    pc->policeCaughtEffect = caught;
    pc->entryEffect = entry;
    pc->progressDistance = distance;
    car->SetActive(false);
    squad->policeCars.emplace_back(car);
  }

  // The banner: a small blue and red plate at the top of the screen while the squad is out.
  GameObject* canvas = s.CreateObject("PoliceCanvas");
  canvas->SetLayer(layers::UI);
  auto* c = canvas->AddComponent<Canvas>();
  c->referenceResolution = Vector2(1280.0f, 720.0f);
  c->matchWidthOrHeight = 0.5f;
  c->sortingOrder = 2;
  GameObject* plate = s.CreateObject("PoliceBanner", &canvas->transform());
  plate->SetLayer(layers::UI);
  auto* rt = plate->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = Vector2(0.5f, 1.0f);
  rt->pivot = Vector2(0.5f, 1.0f);
  rt->anchoredPosition = Vector2(0.0f, -24.0f);
  rt->sizeDelta = Vector2(300.0f, 70.0f);
  auto* bg = plate->AddComponent<Image>();
  bg->color = Vector4(0.08f, 0.2f, 0.7f, 0.85f);
  bg->raycastTarget = false;
  GameObject* label = s.CreateObject("Txt_Police", &plate->transform());
  label->SetLayer(layers::UI);
  auto* lrt = label->AddComponent<RectTransform>();
  lrt->anchorMin = Vector2(0.0f);
  lrt->anchorMax = Vector2(1.0f);
  lrt->sizeDelta = Vector2(0.0f);
  auto* text = label->AddComponent<Text>();
  text->text = game::LocalizationManager::LocalizeWord("Power Menu", "POLICE!");
  text->fontSize = 44.0f;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Vector4(1.0f, 0.95f, 0.95f, 1.0f);
  text->shadowColor = Vector4(0.6f, 0.0f, 0.0f, 0.9f);
  text->shadowOffset = Vector2(3.0f, -3.0f);
  canvas->SetActive(false);
  squad->policeCanvas = canvas;

  // The siren, heard while the squad is out: on the banner, so it starts and stops with it.
  auto* siren = canvas->AddComponent<AudioSource>();
  siren->clip = std::make_shared<const AudioClip>(AudioClip{"siren", 1.2f, nullptr});
  siren->loop = true;
  siren->playOnAwake = true;
  siren->volume = 0.35f;
}

// A small grey rocket with a red nose and a trail of smoke, flying along +z.
TemplateRef MissileTemplate() {
  return MakeTemplate("Missile", [](Scene& s) {
    static const auto body = [] {
      Mesh m;
      Rod(m, 0.018f, 0.14f, Rgb(0.6f, 0.62f, 0.65f), Turn(At(0.0f, 0.0f, 0.0f), 90.0f, math::Right));
      m.Append(MeshBuilder::Sphere(0.018f, 4, 8, Rgb(0.85f, 0.15f, 0.1f)), At(0.0f, 0.0f, 0.07f));
      for (float a : {0.0f, 90.0f}) Box(m, a == 0.0f ? Vector3(0.07f, 0.004f, 0.03f) : Vector3(0.004f, 0.07f, 0.03f),
                                          Rgb(0.35f, 0.36f, 0.4f), 0.0f, 0.0f, -0.055f);
      return Shared(std::move(m));
    }();
    GameObject* o = s.CreateObject("Missile");
    o->AddComponent<MeshRenderer>(body);
    o->SetLayer(layers::IgnoreRaycast);
    auto* hit = o->AddComponent<SphereCollider>();
    hit->isTrigger = true;
    hit->radius = 0.06f;
    GameObject* smoke = s.CreateObject("Smoke", &o->transform());
    smoke->transform().SetLocalPosition(Vector3(0.0f, 0.0f, -0.08f));
    auto* trail = smoke->AddComponent<TrailRenderer>();
    trail->lifetime = 0.6f;
    trail->width = 0.03f;
    trail->minVertexDistance = 0.02f;
    trail->color = Vector4(0.75f, 0.75f, 0.78f, 0.7f);
    trail->up = math::Up;
    // It flies and hits like a fire ball: the car it reaches burns.
    auto* flight = o->AddComponent<game::CustomProjectile>();
    o->AddComponent<TickInterpolated>();  // it flies in the physics tick: drawn between its ticks
    flight->isFreezePower = false;
    flight->hitName = "missile";
    flight->explodeEffect = FireHitBurst();
    flight->carEffect = BurningCarEffect();
    return o;
  });
}

void BuildAgent(Scene& s, const RouteCircuit& route, game::NitrosHandler& powers) {
  CarSpec spec;
  spec.name = "AgentCar";
  spec.look = CatalogueLook(kAgentsCar);
  spec.maxSpeed = 3.4f;  // units/s: a touch faster than the racers, so he can catch up with them
  const TemplateRef agentTemplate = MakeCarTemplate(spec);
  const RoutePoint p = route.GetRoutePoint(0.0f);
  GameObject* car = game::RandomAICarSpwaner::SpawnAmbientCar(s, *agentTemplate, kAgentNumber,
                                                              p.position + Vector3(0.0f, 0.15f, 0.0f), math::LookRotation(p.direction));
  GameObject* handlerObj = s.CreateObject("JohnWickHandler");
  auto* handler = handlerObj->AddComponent<game::JohnWickHandler>();
  handler->entryEffect = Puff("AgentEntry", {Rgb(0.15f, 0.15f, 0.17f), Rgb(0.35f, 0.35f, 0.38f)}, 0.3f, 16);
  if (car) {
    car->SetName("AgentCar");
    auto* agent = car->AddComponent<game::JohnWickCar>();
    agent->missile = MissileTemplate();
    agent->carAI = car->GetComponent<game::CarAI>();
    car->SetActive(false);
    handler->johnWickCar = car;
  }
  if (!powers.johnwickSnd) {
    auto* theme = s.CreateObject("a_AgentTheme", &handlerObj->transform())->AddComponent<AudioSource>();
    theme->clip = std::make_shared<const AudioClip>(AudioClip{"agent_theme", 4.0f, nullptr});
    theme->loop = true;
    theme->volume = 0.5f;
    theme->mixerGroup = "Music";
    powers.johnwickSnd = theme;
  }
}

// --- The child -------------------------------------------------------------------------------

struct ChildMeshes {
  std::shared_ptr<const Mesh> legs, torso, head, arm;
};

const ChildMeshes& Child() {
  static const ChildMeshes meshes = [] {
    const Vector4 skin = Rgb(0.96f, 0.78f, 0.62f), shirt = Rgb(0.85f, 0.1f, 0.1f), jeans = Rgb(0.2f, 0.3f, 0.55f),
                  shoe = Rgb(0.95f, 0.95f, 0.95f), hair = Rgb(0.3f, 0.18f, 0.08f);
    ChildMeshes c;
    Mesh legs;  // from the floor to the hips (0.55 m)
    for (float x : {-0.07f, 0.07f}) {
      Box(legs, {0.1f, 0.5f, 0.11f}, jeans, x, 0.3f, 0.0f);
      Box(legs, {0.11f, 0.06f, 0.18f}, shoe, x, 0.03f, 0.03f);
    }
    c.legs = Shared(std::move(legs));
    Mesh torso;  // above the hips' pivot: the red shirt, a white number on the chest
    Box(torso, {0.3f, 0.4f, 0.17f}, shirt, 0.0f, 0.2f, 0.0f);
    Box(torso, {0.08f, 0.1f, 0.005f}, Rgb(1.0f, 1.0f, 1.0f), 0.0f, 0.25f, 0.087f);
    Box(torso, {0.08f, 0.05f, 0.08f}, skin, 0.0f, 0.42f, 0.0f);  // neck
    c.torso = Shared(std::move(torso));
    Mesh head;  // a big round head with hair and a grin
    Ball(head, 0.13f, skin, 0.0f, 0.0f, 0.0f);
    Box(head, {0.24f, 0.07f, 0.22f}, hair, 0.0f, 0.1f, -0.02f);
    for (float x : {-0.045f, 0.045f}) Box(head, {0.025f, 0.03f, 0.01f}, Rgb(0.1f, 0.1f, 0.1f), x, 0.03f, 0.125f);
    Box(head, {0.08f, 0.015f, 0.01f}, Rgb(0.6f, 0.15f, 0.15f), 0.0f, -0.045f, 0.122f);
    c.head = Shared(std::move(head));
    Mesh arm;  // hangs down from the shoulder's pivot: sleeve, forearm, hand
    Box(arm, {0.08f, 0.16f, 0.08f}, shirt, 0.0f, -0.08f, 0.0f);
    Box(arm, {0.065f, 0.2f, 0.065f}, skin, 0.0f, -0.26f, 0.0f);
    Ball(arm, 0.045f, skin, 0.0f, -0.39f, 0.0f);
    c.arm = Shared(std::move(arm));
    return c;
  }();
  return meshes;
}

// One child figure, about 1.2 m tall, standing at `at` facing `facing`; his grab zone lies in
// front of him over the road.
GameObject* ChildFigure(Scene& s, int index, const Vector3& at, const Quaternion& facing, game::CallKidManager& manager,
                        const TemplateRef& dropEffect, bool ground) {
  const ChildMeshes& m = Child();
  GameObject* root = s.CreateObject("Zuvor_" + std::to_string(index + 1));
  root->transform().SetPositionAndRotation(at, facing);
  Piece(s, "Legs", &root->transform(), m.legs);
  GameObject* hips = s.CreateObject("Hips", &root->transform());
  hips->transform().SetLocalPosition(Vector3(0.0f, 0.55f, 0.0f));
  Piece(s, "Torso", &hips->transform(), m.torso);
  Piece(s, "Head", &hips->transform(), m.head, {0.0f, 0.57f, 0.0f});
  GameObject* left = Piece(s, "LeftArm", &hips->transform(), m.arm, {-0.19f, 0.38f, 0.0f});
  left->transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, -8.0f));
  GameObject* shoulder = s.CreateObject("RightShoulder", &hips->transform());
  shoulder->transform().SetLocalPosition(Vector3(0.19f, 0.38f, 0.0f));
  Piece(s, "RightArm", &shoulder->transform(), m.arm);
  GameObject* hand = s.CreateObject("Hand", &shoulder->transform());
  hand->transform().SetLocalPosition(Vector3(0.0f, -0.45f, 0.0f));
  GameObject* zone = s.CreateObject("PickupPoint", &root->transform());
  zone->transform().SetLocalPosition(Vector3(0.0f, 0.1f, 0.9f));  // m: over the near half of the road
  static const auto pointer = [] {
    Mesh p;  // a red marker that floats over the car in his hand
    p.Append(MeshBuilder::Cylinder(0.05f, 0.01f, 12, Rgb(1.0f, 0.2f, 0.15f), Rgb(1.0f, 0.35f, 0.3f)), At(0.0f, 0.0f, 0.0f));
    return Shared(std::move(p));
  }();
  GameObject* marker = Piece(s, "TargetPointer", &root->transform(), pointer, {0.0f, -5.0f, 0.0f});

  auto* animator = root->AddComponent<game::BoyAnimator>();
  animator->arm = shoulder;
  animator->torso = hips;
  root->AddComponent<game::TurnBoy>();
  auto* grab = root->AddComponent<game::PickUpCar>();
  grab->handParent = hand;
  grab->pickupPoint = zone;
  grab->targetPointer = marker;
  grab->animator = animator;
  grab->deadEffect = dropEffect;
  grab->isGroundPickUp = ground;
  grab->callKidManager = &manager;
  root->SetActive(false);
  return root;
}

void BuildChild(Scene& s, const TrackData& t, const RouteCircuit& route) {
  GameObject* managerObj = s.CreateObject("CallKidManager");
  auto* manager = managerObj->AddComponent<game::CallKidManager>();
  manager->spwanEffect = Puff("KidEntry", {Rgb(1.0f, 0.85f, 0.2f), Rgb(1.0f, 0.4f, 0.6f), Rgb(0.5f, 0.8f, 1.0f)}, 0.4f, 24);
  const TemplateRef drop = Puff("KidDrop", {Rgb(0.85f, 0.8f, 0.7f), Rgb(0.6f, 0.55f, 0.5f)}, 0.3f, 14);
  GameObject* voiceObj = s.CreateObject("a_KidVoice", &managerObj->transform());
  voiceObj->AddComponent<game::BoySoundController>();
  auto* voice = voiceObj->AddComponent<AudioSource>();
  voice->clip = std::make_shared<const AudioClip>(AudioClip{"kid_laugh", 1.5f, nullptr});
  voice->volume = 0.8f;
  manager->boySnd = voice;
  for (std::size_t i = 0; i < std::size(kChildSpots); ++i) {
    const RoutePoint p = route.GetRoutePoint(route.Length() * kChildSpots[i]);
    // Alternate sides: outside the road on the right, then the left.
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const Vector3 right = math::Normalized(glm::cross(math::Up, p.direction));
    const Vector3 at = p.position + right * side * (t.roadWidth * 0.5f + t.wallThickness + kChildSetBack);
    const Vector3 toRoad = -right * side;
    GameObject* figure = ChildFigure(s, static_cast<int>(i), Vector3(at.x, 0.0f, at.z), math::LookRotation(toRoad), *manager, drop,
                                     i % 2 == 1);
    auto* grab = figure->GetComponent<game::PickUpCar>();
    grab->carryDistance = kChildCarry;
    grab->maxDropLane = std::max(0.0f, t.roadWidth * 0.5f - kDropEdgeClearance);
    manager->spwanPoints.emplace_back(figure);
  }
}

}  // namespace

void BuildAllyContent(Scene& s, const TrackData& track, const RouteCircuit& route, game::NitrosHandler& powers) {
  powers.bullTemplate = BeastTemplate(true);
  powers.horseTemplate = BeastTemplate(false);
  powers.tankModel = TankTemplate();
  powers.invisibleSphere = RamSphereTemplate();
  BuildPolice(s, track, route);
  BuildAgent(s, route, powers);
  BuildChild(s, track, route);
}

}  // namespace content
