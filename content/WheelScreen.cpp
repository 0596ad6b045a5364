#include "content/WheelScreen.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "content/HubScene.h"
#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCamera.h"
#include "progression/BonusCard.h"
#include "progression/CurrencyText.h"
#include "progression/LuckyWheelHandler.h"
#include "progression/MainMenuHandler.h"
#include "progression/MenuFocus.h"
#include "progression/ScreenTransition.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace content {

using look::Rgb;
using namespace menu;

namespace {

using Wheel = game::LuckyWheelHandler;

// ---- Measures ----------------------------------------------------------------------------------

const Vector2 kCentre{-190.0f, -30.0f};  // canvas units from the screen's centre: the left part, clear of the panel
constexpr float kRadius = 235.0f;         // canvas units: the sectors' edge; the rim and the pointer stand out of it
constexpr float kLabelRadius = 155.0f;    // canvas units: where each sector's reward rides, two thirds out
constexpr float kDepth = 0.5f;            // m in front of the camera: nearer than the car (1.5 m), far past the near clip
constexpr float kPi = 3.14159265f;

const Vector4 kDiamond = Rgb(0.25f, 0.70f, 0.85f);  // the diamond spin button, the hub's diamond blue a shade darker
const Vector4 kGem = Rgb(0.55f, 0.90f, 1.0f);        // the diamonds' icon
const Vector4 kRimGold = Rgb(0.95f, 0.70f, 0.22f);
const Vector4 kRimShade = Rgb(0.62f, 0.40f, 0.10f);
const Vector4 kDivider = Rgb(0.98f, 0.95f, 0.86f);
const Vector4 kPointer = Rgb(0.90f, 0.14f, 0.12f);

// By reward type 1-8: the sector's colour, its reward's icon colour and its short label.
struct Sector {
  Vector4 colour;
  Vector4 icon;
  const char* label;
  bool translated;  // the label is a word (looked up), not a number
};
const std::array<Sector, 8> kSectors{{
    {Rgb(0.85f, 0.22f, 0.20f), kGold, "100", false},
    {Rgb(0.16f, 0.42f, 0.85f), kGem, "5", false},
    {Rgb(0.18f, 0.62f, 0.30f), Rgb(0.96f, 0.96f, 0.96f), "Car", true},
    {Rgb(0.55f, 0.28f, 0.78f), Rgb(0.80f, 0.55f, 1.0f), "Power", true},
    {Rgb(0.92f, 0.52f, 0.10f), kGold, "1000", false},
    {Rgb(0.10f, 0.55f, 0.62f), kGem, "10", false},
    {Rgb(0.40f, 0.42f, 0.48f), Rgb(0.70f, 0.72f, 0.76f), "No luck", true},
    {Rgb(0.80f, 0.25f, 0.55f), Rgb(0.80f, 0.55f, 1.0f), "Power", true},
}};

const Sector& SectorOf(int type) { return kSectors[type >= 1 && type <= 8 ? static_cast<std::size_t>(type - 1) : 0]; }

// ---- The 3D wheel: meshes in canvas units, in the disc's plane (x right, y up), facing the camera

Vector3 OnCircle(float radius, float degrees, float z = 0.0f) {
  const float a = degrees * kPi / 180.0f;
  return Vector3(radius * std::cos(a), radius * std::sin(a), z);
}

// A triangle facing the camera (its normal -z), whatever the order of its corners.
void FacingTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector4 ca, Vector4 cb, Vector4 cc) {
  if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0f) {
    std::swap(b, c);
    std::swap(cb, cc);
  }
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const Vector3 n(0.0f, 0.0f, -1.0f);
  m.vertices.push_back({a, n, ca});
  m.vertices.push_back({b, n, cb});
  m.vertices.push_back({c, n, cc});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// The part of a ring between radii `r0` and `r1` and angles `from` and `to` (degrees) round
// `centre`, shading from `inner` to `outer`; r0 = 0 gives a wedge.
void RingPart(Mesh& m, Vector3 centre, float r0, float r1, float from, float to, int segments, const Vector4& inner,
              const Vector4& outer) {
  for (int i = 0; i < segments; ++i) {
    const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vector3 o0 = centre + OnCircle(r1, a0), o1 = centre + OnCircle(r1, a1);
    if (r0 <= 0.0f) {
      FacingTriangle(m, centre, o0, o1, inner, outer, outer);
      continue;
    }
    const Vector3 i0 = centre + OnCircle(r0, a0), i1 = centre + OnCircle(r0, a1);
    FacingTriangle(m, i0, o0, o1, inner, outer, outer);
    FacingTriangle(m, i0, o1, i1, inner, outer, inner);
  }
}

void Disc(Mesh& m, Vector3 centre, float radius, const Vector4& colour) {
  RingPart(m, centre, 0.0f, radius, 0.0f, 360.0f, 20, colour, colour);
}

// A straight strip `width` wide from `a` to `b`.
void Strip(Mesh& m, Vector3 a, Vector3 b, float width, const Vector4& colour) {
  const Vector3 along = glm::normalize(b - a);
  const Vector3 side = 0.5f * width * Vector3(-along.y, along.x, 0.0f);
  FacingTriangle(m, a - side, a + side, b + side, colour, colour, colour);
  FacingTriangle(m, a - side, b + side, b - side, colour, colour, colour);
}

GameObject* Part(Scene& s, const std::string& name, Transform* parent, Mesh mesh, const Vector4& tint = Vector4(1.0f)) {
  GameObject* o = s.CreateObject(name, parent);
  o->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(std::move(mesh)), tint, ShadowCasting::Off);
  return o;
}

// The wheel under the camera `camera`: returns the holder; `disc` gets the turning part.
GameObject* BuildModel(Scene& s, GameObject* camera, GameObject*& disc) {
  const SceneCamera* lens = camera ? camera->GetComponent<SceneCamera>() : nullptr;
  const float fov = lens ? lens->fieldOfView : 40.0f;
  // Metres per canvas unit at kDepth: the view's height there spans the canvas's 720 units.
  const float unit = 2.0f * kDepth * std::tan(0.5f * fov * kPi / 180.0f) / 720.0f;
  GameObject* model = s.CreateObject("Wheel_Model", camera ? &camera->transform() : nullptr);
  model->transform().SetLocalPosition(Vector3(kCentre.x * unit, kCentre.y * unit, kDepth));
  model->transform().SetLocalScale(Vector3(unit));
  Transform* mt = &model->transform();

  disc = s.CreateObject("Wheel_Disc", mt);
  Transform* dt = &disc->transform();
  // One wedge, pointing up and a little darker at the middle, tinted and turned for each sector.
  Mesh wedge;
  RingPart(wedge, Vector3(0.0f), 0.0f, kRadius, 67.5f, 112.5f, 12, Vector4(0.72f, 0.72f, 0.72f, 1.0f), Vector4(1.0f));
  auto shared = std::make_shared<const Mesh>(std::move(wedge));
  for (int type = 1; type <= 8; ++type) {
    GameObject* sector = s.CreateObject("Wheel_Sector_" + std::to_string(type), dt);
    sector->AddComponent<MeshRenderer>(shared, SectorOf(type).colour, ShadowCasting::Off);
    sector->transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, -45.0f * static_cast<float>(type - 1)));
  }
  // The dividers between the sectors and a peg at the end of each, a unit or two nearer.
  Mesh dividers;
  for (int j = 0; j < 8; ++j) {
    const float a = 67.5f - 45.0f * static_cast<float>(j);
    Strip(dividers, OnCircle(0.14f * kRadius, a, -1.0f), OnCircle(kRadius, a, -1.0f), 4.0f, kDivider);
    Disc(dividers, OnCircle(1.045f * kRadius, a, -2.0f), 6.0f, kDivider);
  }
  Part(s, "Wheel_Dividers", dt, std::move(dividers));

  // What stands still: the rim, the hub cap and the pointer.
  Mesh rim;
  RingPart(rim, Vector3(0.0f), kRadius, 1.09f * kRadius, 0.0f, 360.0f, 72, kRimShade, kRimGold);
  RingPart(rim, Vector3(0.0f), 1.09f * kRadius, 1.11f * kRadius, 0.0f, 360.0f, 72, kRimShade, kRimShade);
  Disc(rim, Vector3(0.0f, 0.0f, -3.0f), 0.15f * kRadius, kRimGold);
  Disc(rim, Vector3(0.0f, 0.0f, -4.0f), 0.09f * kRadius, kRimShade);
  Part(s, "Wheel_Rim", mt, std::move(rim));
  Mesh pointer;
  FacingTriangle(pointer, Vector3(0.0f, 0.86f * kRadius, -6.0f), Vector3(-30.0f, 1.16f * kRadius, -6.0f),
                 Vector3(30.0f, 1.16f * kRadius, -6.0f), kDivider, kDivider, kDivider);
  FacingTriangle(pointer, Vector3(0.0f, 0.90f * kRadius, -7.0f), Vector3(-22.0f, 1.13f * kRadius, -7.0f),
                 Vector3(22.0f, 1.13f * kRadius, -7.0f), kPointer, kPointer, kPointer);
  Part(s, "Wheel_Pointer", mt, std::move(pointer));

  // Dark glass over the room behind the wheel, 100 units (5 cm) further: tall enough for the
  // view there, three times as wide for wide windows.
  const float half = 1.05f * 360.0f * (1.0f + 100.0f * unit / kDepth);
  Mesh glass;
  const Vector4 tint(0.06f, 0.07f, 0.11f, 0.80f);
  const Vector3 mid(-kCentre.x, -kCentre.y, 100.0f);
  FacingTriangle(glass, mid + Vector3(-3.0f * half, -half, 0.0f), mid + Vector3(3.0f * half, -half, 0.0f),
                 mid + Vector3(3.0f * half, half, 0.0f), tint, tint, tint);
  FacingTriangle(glass, mid + Vector3(-3.0f * half, -half, 0.0f), mid + Vector3(3.0f * half, half, 0.0f),
                 mid + Vector3(-3.0f * half, half, 0.0f), tint, tint, tint);
  Part(s, "Wheel_Glass", mt, std::move(glass));

  model->SetActive(false);
  return model;
}

// ---- The screen --------------------------------------------------------------------------------

// Each sector's reward, an icon in its colour over the short label, on a ring round the centre.
RadialLayout* Labels(Scene& s, Transform* root) {
  GameObject* ring = Element(s, "Wheel_Labels", root, Vector2(0.5f), Vector2(0.5f), kCentre, Vector2(2.0f * kRadius));
  auto* layout = ring->AddComponent<RadialLayout>();
  layout->distance = kLabelRadius;
  layout->minAngle = 0.0f;
  layout->maxAngle = -360.0f;  // clockwise from the first: sector k sits at 90 - 45 k
  for (int type = 1; type <= 8; ++type) {
    const std::string id = std::to_string(type);
    GameObject* label = Element(s, "Wheel_Label_" + id, &ring->transform(), Vector2(0.5f), Vector2(0.5f), Vector2(0.0f),
                                Vector2(96.0f, 62.0f));
    Transform* lt = &label->transform();
    GameObject* frame = Element(s, "Wheel_Label_Frame_" + id, lt, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f), Vector2(28.0f, 28.0f));
    Box(frame, Vector4(0.05f, 0.05f, 0.08f, 0.85f), false);
    Box(Fill(s, "Wheel_Label_Icon_" + id, &frame->transform(), 3.0f), SectorOf(type).icon, false);
    Label(Element(s, "Wheel_Label_Text_" + id, lt, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.0f), Vector2(124.0f, 52.0f)),
          WheelSectorLabel(type), 24.0f, TextAnchor::MiddleCenter);
  }
  return layout;
}

// A spin button with a second line under its caption; returns the button, its line in `line`.
Button* TwoLineButton(Scene& s, Wheel* w, const std::string& name, Transform* parent, Vector2 position, const std::string& caption,
                      const Vector4& colour, void (Wheel::*action)(), Text*& line) {
  Button* b = ActionButton(s, w, name, parent, Vector2(0.5f), position, Vector2(300.0f, 84.0f), caption, colour, action, 32.0f);
  if (Text* c = Caption(b)) {
    auto* rt = c->gameObject().GetComponent<RectTransform>();
    rt->anchorMin = Vector2(0.0f, 0.4f);
    rt->sizeDelta = Vector2(-12.0f, -4.0f);
  }
  line = Label(Inset(s, name + "_Line", &b->transform(), Vector2(0.0f, 0.0f), Vector2(1.0f, 0.45f), Vector2(6.0f, 2.0f)), "", 22.0f,
               TextAnchor::MiddleCenter);
  return b;
}

GameObject* SpinPanel(Scene& s, Wheel* w, Transform* root) {
  GameObject* panel = Panel(s, "Wheel_Panel", root, Vector2(1.0f, 0.5f), Vector2(-24.0f - 180.0f, -40.0f), Vector2(360.0f, 360.0f), 4.0f);
  Transform* pt = &panel->transform();
  Label(Element(s, "Wheel_Panel_Title", pt, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -14.0f), Vector2(320.0f, 50.0f)),
        Word("Spin the wheel"), 32.0f, TextAnchor::MiddleCenter, kTitle);

  Button* free = ActionButton(s, w, "WheelFree_Button", pt, Vector2(0.5f), Vector2(0.0f, 40.0f), Vector2(330.0f, 84.0f), Word("Free Spin"),
                              kGo, &Wheel::FreeSpin, 36.0f);
  w->freeSpinButton = &free->gameObject();

  GameObject* others = Element(s, "Wheel_Others", pt, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f), Vector2(360.0f, 360.0f));
  w->otherButtons = others;
  Text* timer = nullptr;
  Button* bonus = TwoLineButton(s, w, "WheelBonus_Button", &others->transform(), Vector2(0.0f, 40.0f), Word("Bonus Spin"), kGold,
                                &Wheel::CallAdSpin, timer);
  w->adButton = bonus;
  w->adButtonTimerText = timer;
  Text* price = nullptr;
  Button* diamond = TwoLineButton(s, w, "WheelDiamond_Button", &others->transform(), Vector2(0.0f, -60.0f), Word("Spin"), kDiamond,
                                  &Wheel::DiamondSpin, price);
  price->text = std::to_string(w->diamondSpinCost);
  price->color = kGem;
  w->diamondButton = diamond;
  Label(Element(s, "Wheel_Note", &others->transform(), Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.0f, 22.0f), Vector2(330.0f, 44.0f)),
        Sentence("Up to 3 diamond spins a day"), 20.0f, TextAnchor::MiddleCenter, kMuted);
  return panel;
}

// The announcement: the reward's picture with its mark, its text and OK.
GameObject* Announcement(Scene& s, Wheel* w, Transform* root) {
  GameObject* popup = Fill(s, "Wheel_Reward", root);
  Box(popup, kScrim);
  GameObject* frame = Panel(s, "Wheel_Reward_Frame", &popup->transform(), Vector2(0.5f), Vector2(0.0f), Vector2(540.0f, 380.0f), 4.0f);
  Transform* ft = &frame->transform();
  GameObject* picture = Element(s, "Wheel_Reward_Image", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -30.0f), Vector2(130.0f, 130.0f));
  w->rewardImage = Box(picture, kGold, false);
  w->rewardMarkText = Label(Fill(s, "Wheel_Reward_Mark", &picture->transform(), 8.0f), "", 40.0f, TextAnchor::MiddleCenter);
  w->rewardText = Label(Element(s, "Wheel_Reward_Text", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -180.0f), Vector2(500.0f, 60.0f)),
                        "", 38.0f, TextAnchor::MiddleCenter, kTitle);
  Button* ok = ActionButton(s, w, "Wheel_Reward_OK", ft, Vector2(0.5f, 0.0f), Vector2(0.0f, 64.0f), Vector2(220.0f, 76.0f), Word("OK"), kGo,
                            &Wheel::CloseRewardCanvas, 34.0f);
  w->rewardCloseButton = &ok->gameObject();
  w->rewardCanvas = popup;
  // The pictures, by the table's sprite column: the amount's coin or gem, the car, the power,
  // the miss.
  w->rewardsSprite = {{"", kGold, "$"},           {"", kGem, "<>"}, {"", SectorOf(3).colour, "CAR"}, {"", SectorOf(4).colour, "+1"},
                      {"", kGold, "$$"},          {"", kGem, "<>"}, {"", SectorOf(7).colour, "-"}};
  popup->SetActive(false);
  return popup;
}

}  // namespace

const Vector4& WheelSectorColour(int type) { return SectorOf(type).colour; }

std::string WheelSectorLabel(int type) {
  const Sector& s = SectorOf(type);
  return s.translated ? Word(s.label) : std::string(s.label);
}

void WheelFace::Arrange() {
  RadialLayout* ring = labels.get();
  if (!ring) return;
  const GameObject* d = disc.get();
  ring->startAngle = 90.0f + (d ? d->transform().localEulerAngles().z : 0.0f);
  ring->Arrange();
}

void WheelFace::OnEnable() {
  if (GameObject* m = model.get()) m->SetActive(true);
  Arrange();
  refocus_ = true;
}

void WheelFace::OnDisable() {
  if (GameObject* m = model.get()) m->SetActive(false);
  // Leaving the screen closes the bonus card, and its bonus is forfeit.
  if (game::BonusCard* c = card.get(); c && c->showing()) c->Close();
}

void WheelFace::ShowBalances() {
  const game::LuckyWheelHandler* w = wheel.get();
  const game::MainMenuHandler* hub = game::MainMenuHandler::Instance.get();
  const bool hold = w && w->isSpinned;
  auto show = [&](Text* t, int total, int won) {
    if (!t) return;
    if (auto* live = t->GetComponent<game::CurrencyText>()) live->SetEnabled(!hold);
    if (hub) t->text = game::FormatCurrency(static_cast<long long>(total) - (hold ? won : 0));
  };
  if (!hub) return;
  show(goldText.get(), hub->totalGoldCoins, w ? w->lastSpin().gold : 0);
  show(diamondText.get(), hub->totalDiamondCoins, w ? w->lastSpin().diamonds : 0);
}

void WheelFace::LateUpdate() {
  Arrange();
  ShowBalances();
  if (!refocus_) return;
  refocus_ = false;
  const game::LuckyWheelHandler* w = wheel.get();
  if (w && w->rewardCanvas && w->rewardCanvas->activeSelf()) game::FocusFirstButton(scene(), w->rewardCloseButton.get());
}

void BuildWheelScreen(Scene& s, game::MainMenuHandler* hub, Tweens* tweens) {
  GameObject* handler = s.CreateObject("LuckyWheel");
  auto* w = handler->AddComponent<Wheel>();

  GameObject* screen = menu::Screen(s, "Canvas_SpinWheel", 20);
  // Scaled by the height alone, so the labels keep to the 3D disc at any window width.
  if (auto* canvas = screen->GetComponent<Canvas>()) canvas->matchWidthOrHeight = 1.0f;
  screen->SetActive(false);
  Transform* root = &screen->transform();
  hub->spinWheelCanvas = screen;

  GameObject* disc = nullptr;
  GameObject* model = BuildModel(s, hub->mainCamera.get(), disc);
  w->spinWheel = disc;
  RadialLayout* labels = Labels(s, root);

  Label(Element(s, "Wheel_Header", root, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -20.0f), Vector2(580.0f, 70.0f)),
        Word("Lucky Wheel"), 56.0f, TextAnchor::MiddleCenter, kTitle);
  GameObject* panel = SpinPanel(s, w, root);
  ActionButton(s, hub, "Wheel_Back", root, Vector2(0.0f, 1.0f), Vector2(24.0f + 100.0f, -24.0f - 35.0f), Vector2(200.0f, 70.0f), Word("Back"),
               kBlue, &game::MainMenuHandler::ShowSpinWheelCanvas);
  Text* gold = BalancePanel(s, "Wheel_Gold", root, 24.0f + 30.0f, false);
  Text* diamonds = BalancePanel(s, "Wheel_Diamond", root, 24.0f + 100.0f, true);
  Announcement(s, w, root);

  game::BonusCard* card = BonusCardScreen(s, "WheelBonus", 50, Sentence("A bonus spin when the count ends"));
  w->rewardAdCaller = card;

  auto* face = screen->AddComponent<WheelFace>();
  face->disc = disc;
  face->model = model;
  face->labels = labels;
  face->card = card;
  face->wheel = w;
  face->goldText = gold;
  face->diamondText = diamonds;

  auto* slide = screen->AddComponent<game::ScreenTransition>();
  slide->tweens = tweens;
  slide->panel = panel->GetComponent<RectTransform>();
  slide->slideFrom = Vector2(320.0f, 0.0f);

  ActionButton(s, hub, "Wheel_Button", HubExtrasColumn(s, hub), Vector2(0.5f, 1.0f), HubExtrasSlot(3), HubExtrasButtonSize, Word("Lucky Wheel"),
               kGold, &game::MainMenuHandler::ShowSpinWheelCanvas);
}

}  // namespace content
