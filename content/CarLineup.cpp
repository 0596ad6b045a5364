#include "content/CarLineup.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/Catalogue.h"
#include "content/LookParts.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/SceneEnvironment.h"
#include "saves/CarsList.h"

using namespace platform;

namespace content {

using look::At;
using look::Rgb;

namespace {

const Vector4 kFloorColour = Rgb(0.74f, 0.78f, 0.84f);  // a cool grey-blue most toy colours stand out on
const Vector4 kSlateColour = Rgb(0.20f, 0.23f, 0.30f);  // and a dark one for the white and pale ones
const Vector4 kCard = Rgb(0.98f, 0.96f, 0.9f), kInk = Rgb(0.12f, 0.12f, 0.16f);
constexpr float kCarYaw = 30.0f;  // degrees: each car turned to show its nose and one side

int Rows() { return (kCatalogueSize + kLineupColumns - 1) / kLineupColumns; }

// The centre of cell n on the floor: columns along -x (the camera looks back along -z, so the
// first column is on its left), rows toward +z, the camera's side.
Vector3 CellCentre(int n) {
  const int column = n % kLineupColumns, row = n / kLineupColumns;
  const float x = -(static_cast<float>(column) - 0.5f * static_cast<float>(kLineupColumns - 1)) * kLineupCellWidth;
  const float z = (static_cast<float>(row) - 0.5f * static_cast<float>(Rows() - 1)) * kLineupCellDepth;
  return {x, 0.0f, z};
}

// One digit in seven strokes, lying flat on y = 0, its top toward +z, 3.6 x 6 cm.
Mesh Digit(int d) {
  // Strokes a (top), b (upper right), c (lower right), d (bottom), e (lower left), f (upper left), g (middle).
  static const char* kStrokes[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
  constexpr float w = 0.036f, h = 0.06f, t = 0.008f, lift = 0.002f;
  Mesh m;
  for (const char* c = kStrokes[d % 10]; *c; ++c) {
    const bool across = *c == 'a' || *c == 'd' || *c == 'g';
    const float x = *c == 'b' || *c == 'c' ? 0.5f * w : *c == 'e' || *c == 'f' ? -0.5f * w : 0.0f;
    const float z = *c == 'a' ? 0.5f * h : *c == 'd' ? -0.5f * h : *c == 'b' || *c == 'f' ? 0.25f * h : *c == 'g' ? 0.0f : -0.25f * h;
    m.Append(MeshBuilder::Box(across ? Vector3(w, lift, t) : Vector3(t, lift, 0.5f * h), kInk), At(x, 0.5f * lift, z));
  }
  return m;
}

const std::shared_ptr<const Mesh>& DigitMesh(int d) {
  static const auto digits = [] {
    std::array<std::shared_ptr<const Mesh>, 10> all;
    for (int i = 0; i < 10; ++i) all[static_cast<std::size_t>(i)] = std::make_shared<const Mesh>(Digit(i));
    return all;
  }();
  return digits[static_cast<std::size_t>(d % 10)];
}

// The card with the number `n`, facing the camera, `z` in front of the cell's centre.
void NumberCard(Scene& s, Transform* cell, int n, float z) {
  static const auto card = std::make_shared<const Mesh>(MeshBuilder::Box({0.2f, 0.004f, 0.09f}, kCard));
  GameObject* o = s.CreateObject("Card", cell);
  o->transform().SetLocalPosition({0.0f, 0.002f, z});
  o->transform().SetLocalRotation(math::Euler(0.0f, 180.0f, 0.0f));  // read from the camera's side
  o->AddComponent<MeshRenderer>(card, Vector4(1.0f), ShadowCasting::Off);
  const std::string digits = std::to_string(n);
  for (std::size_t k = 0; k < digits.size(); ++k) {
    GameObject* d = s.CreateObject("Digit", &o->transform());
    const float x = (static_cast<float>(k) - 0.5f * static_cast<float>(digits.size() - 1)) * 0.048f;
    d->transform().SetLocalPosition({x, 0.002f, 0.0f});
    d->AddComponent<MeshRenderer>(DigitMesh(digits[k] - '0'), Vector4(1.0f), ShadowCasting::Off);
  }
}

// A camera above the front of the grid, looking down at 62 degrees, far enough back that the
// whole grid with its margins fits a 16:9 picture.
void FrameTheGrid(Scene& s) {
  const Vector3 lo = CellCentre(kLineupColumns - 1 + (Rows() - 1) * kLineupColumns), hi = CellCentre(0);
  const float margin = 0.35f;  // m round the outer cells' centres: half a car and its card
  const Vector3 corners[] = {{lo.x - margin, 0.0f, hi.z - margin}, {hi.x + margin, 0.0f, hi.z - margin},
                             {lo.x - margin, 0.0f, lo.z + margin}, {hi.x + margin, 0.3f, lo.z + margin},
                             {lo.x - margin, 0.3f, hi.z - margin}, {hi.x + margin, 0.3f, hi.z - margin}};
  const Vector3 target(0.0f, 0.0f, 0.0f), back = math::Normalized(Vector3(0.0f, std::sin(1.08f), std::cos(1.08f)));
  constexpr float kFov = 22.0f;  // degrees: a long lens, so the far rows are not much smaller than the near
  constexpr int kW = 1600, kH = 900;
  float distance = 2.0f;
  for (; distance < 60.0f; distance += 0.05f) {
    const Camera c = Camera::LookAt(target + back * distance, target, kFov);
    bool all = true;
    for (const Vector3& p : corners) {
      Vector3 px;
      all = all && c.WorldToScreen(p, kW, kH, px) && px.x >= 0.0f && px.x <= kW && px.y >= 0.0f && px.y <= kH;
    }
    if (all) break;
  }
  GameObject* cam = s.CreateObject("Main Camera");
  cam->transform().SetPosition(target + back * distance);
  cam->transform().LookAt(target);
  auto* lens = cam->AddComponent<SceneCamera>();
  lens->fieldOfView = kFov;
  lens->nearClip = 0.1f;
  lens->farClip = 100.0f;
}

}  // namespace

std::vector<CarLook> LineupLooks() {
  std::vector<CarLook> looks;
  for (int i = 0; i < kCatalogueSize; ++i) looks.push_back(CatalogueLook(i));
  return looks;
}

void BuildCarLineup(Scene& s, LineupFloor kind) {
  const bool slate = kind == LineupFloor::Slate;
  GameObject* floor = s.CreateObject("Lineup_Floor");
  Environment env;  // the hub's warm lamp light
  env.clearColor = slate ? Vector4(0.16f, 0.18f, 0.23f, 1.0f) : Vector4(0.93f, 0.89f, 0.82f, 1.0f);
  env.sun.direction = math::Normalized(Vector3(0.35f, -0.9f, 0.25f));
  env.sun.color = {1.0f, 0.86f, 0.66f};
  env.sun.intensity = 1.1f;
  env.skyColor = {0.92f, 0.90f, 0.88f};
  env.groundColor = {0.60f, 0.44f, 0.30f};
  env.ambientIntensity = 0.55f;
  env.specular = 0.3f;
  env.shininess = 40.0f;
  env.fog.enabled = false;
  env.shadows.distance = 14.0f;  // m: the whole grid, from the camera's distance
  env.shadows.lowestGround = 0.0f;
  floor->AddComponent<SceneEnvironment>(env);
  const Vector2 size(static_cast<float>(kLineupColumns) * kLineupCellWidth + 4.0f, static_cast<float>(Rows()) * kLineupCellDepth + 4.0f);
  floor->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(MeshBuilder::Quad(size, slate ? kSlateColour : kFloorColour)), Vector4(1.0f), ShadowCasting::Off);

  const std::vector<CarLook> looks = LineupLooks();
  for (int n = 0; n < static_cast<int>(looks.size()); ++n) {
    GameObject* cell = s.CreateObject("Lineup_Cell_" + std::to_string(n));
    cell->transform().SetPosition(CellCentre(n));
    NumberCard(s, &cell->transform(), n, 0.22f);
    GameObject* model = BuildCarModel(s, looks[static_cast<std::size_t>(n)], &cell->transform());
    model->transform().SetLocalPosition({0.0f, 0.0f, -0.05f});
    model->transform().SetLocalRotation(math::Euler(0.0f, kCarYaw, 0.0f));
  }
  FrameTheGrid(s);
}

void RegisterCarLineup(Engine& engine) {
  engine.RegisterScene("CarLineup", [](Scene& s) { BuildCarLineup(s, LineupFloor::Light); });
  engine.RegisterScene("CarLineup_Slate", [](Scene& s) { BuildCarLineup(s, LineupFloor::Slate); });
}

}  // namespace content
