/*
 * Builds a small stage of UI rectangles and animates it as looping clips, one pose per frame.
 * BuildPowerDemo creates the cars, animals, tank and a pool of effect images once, and puts a
 * PowerDemo and a PowerUpVideoPlayer on the stage object. While the player runs, LateUpdate hands
 * its clip name and time to Pose. Pose resets the stage, applies the branch for that name and then
 * moves the lane marks, so positions follow from name and time alone, not from the frame before.
 */
#include "content/PowerDemo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/HudIcons.h"
#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace content {

using look::Rgb;
using hud::Element;

namespace {

constexpr float kPi = 3.14159265f;

// The stage's ground: the road's top edge and where the cars stand on it, in canvas units from
// the stage's bottom.
const Vector2 kStage{440.0f, 220.0f};  // canvas units: the stage, as wide as the panel's left column
constexpr float kRoadTop = 64.0f;
constexpr float kCarY = 30.0f;
constexpr float kBlueX = 80.0f;   // the blue car's place, from the stage's left edge
constexpr float kRedX = 300.0f;   // the red car's
constexpr float kLaneGap = 80.0f;   // between two lane marks
constexpr float kLaneMark = 17.0f;  // half a mark's length
// Six gaps of 80 make a loop of 480 units, longer than the 440 of the stage, so a mark jumps from
// one end to the other while it is hidden. With five marks the loop would be 400 and marks would
// pop up in full view.
constexpr int kLaneMarks = 6;
// Size of the effect pool. The clips in Pose address it by fixed index up to 5, so a smaller pool
// silently drops their last effects.
constexpr int kFx = 6;

const Vector4 kBlue = Rgb(0.20f, 0.45f, 0.90f);
const Vector4 kRed = Rgb(0.86f, 0.20f, 0.18f);
const Vector4 kFire = Rgb(1.0f, 0.48f, 0.10f);
const Vector4 kFlame = Rgb(1.0f, 0.82f, 0.20f);
const Vector4 kIce = Rgb(0.62f, 0.90f, 1.0f);
const Vector4 kCloud = Rgb(0.42f, 0.44f, 0.52f);
const Vector4 kBolt = Rgb(1.0f, 0.95f, 0.45f);

struct Clip {
  std::string_view name;
  float length;  // s: one loop
};
// The names must match the branches of Pose letter for letter, and the lengths the moments at
// which those branches bring the cars back. "Slow Down" repeats its 3.5 s as a constant of its own
// there.
constexpr Clip kClips[] = {
    {"Fireball", 3.0f}, {"Freeze", 3.0f}, {"Nitros", 3.0f}, {"Slow Down", 3.5f},
    {"Bull Power", 3.0f}, {"Horse Power", 3.0f}, {"Tank Power", 3.0f},
};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float u) { return a + (b - a) * Clamp01(u); }
// 0 to 1 over [from, to].
float Phase(float t, float from, float to) { return to > from ? Clamp01((t - from) / (to - from)) : 0.0f; }
// Eases in and out: 0.25 gives 0.16, 0.5 gives 0.5. It does not clamp, so pass it a value already
// within 0 to 1, such as the result of Phase.
float Smooth(float u) { return u * u * (3.0f - 2.0f * u); }

// A rectangle standing on the bottom of `parent`, its bottom centre `x`, `y` from the parent's
// bottom left (or, with `centred`, from the parent's bottom centre).
GameObject* Part(Scene& s, const std::string& name, Transform* parent, Vector2 at, Vector2 size, const Vector4& colour,
                 bool centred = false) {
  GameObject* o = Element(s, name, parent, Vector2(centred ? 0.5f : 0.0f, 0.0f), Vector2(0.5f, 0.0f), at, size);
  menu::Box(o, colour, false);
  return o;
}

// Counts on menu::Box, called in Part, having put an Image on the object.
Image* PartImage(Scene& s, const std::string& name, Transform* parent, Vector2 at, Vector2 size, const Vector4& colour,
                 bool centred = false) {
  return Part(s, name, parent, at, size, colour, centred)->GetComponent<Image>();
}

void Put(GameObject* o, float x, float y) {
  if (!o) return;
  if (auto* rt = o->GetComponent<RectTransform>()) rt->anchoredPosition = Vector2(x, y);
}

// The pivot of a part is its bottom centre, so a new size grows it upward and to both sides while
// its foot stays where Put left it.
void Resize(GameObject* o, float w, float h) {
  if (!o) return;
  if (auto* rt = o->GetComponent<RectTransform>()) rt->sizeDelta = Vector2(w, h);
}

void Show(GameObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}

// Hands the body's image back through `body` so that the caller can recolour it later; the cabin
// keeps the car's own colour.
GameObject* Car(Scene& s, const std::string& name, Transform* stage, float x, const Vector4& colour, Image*& body) {
  GameObject* car = Element(s, name, stage, Vector2(0.0f), Vector2(0.5f, 0.0f), Vector2(x, kCarY), Vector2(84.0f, 44.0f));
  Transform* ct = &car->transform();
  body = PartImage(s, name + "_Body", ct, {0.0f, 8.0f}, {80.0f, 20.0f}, colour, true);
  Part(s, name + "_Cabin", ct, {-6.0f, 26.0f}, {40.0f, 14.0f}, colour, true);
  Part(s, name + "_Window", ct, {-4.0f, 28.0f}, {30.0f, 9.0f}, Rgb(0.75f, 0.88f, 0.98f), true);
  for (float wx : {-24.0f, 24.0f}) Part(s, name + "_Wheel" + std::to_string(static_cast<int>(wx)), ct, {wx, 0.0f}, {16.0f, 16.0f}, Rgb(0.12f, 0.12f, 0.14f), true);
  return car;
}

// A four-legged animal: body, head and legs (added to `legs`, front to back).
GameObject* Animal(Scene& s, const std::string& name, Transform* stage, const Vector4& coat, float bodyHeight,
                   std::vector<Ref<GameObject>>& legs) {
  GameObject* a = Element(s, name, stage, Vector2(0.0f), Vector2(0.5f, 0.0f), Vector2(kBlueX, kCarY), Vector2(100.0f, 70.0f));
  Transform* at = &a->transform();
  for (int i = 0; i < 4; ++i) {
    // The legs stand at 30, 12, -6 and -24 from the animal's centre, the front one first.
    const float lx = 30.0f - 18.0f * static_cast<float>(i);
    // Scaling the coat by 0.8 darkens it but lowers its alpha too; the added 0.2 brings an opaque
    // coat back to 1.
    legs.emplace_back(Part(s, name + "_Leg" + std::to_string(i), at, {lx, 0.0f}, {8.0f, 20.0f}, coat * 0.8f + Vector4(0, 0, 0, 0.2f), true));
  }
  // The body starts 18 units up and the legs are 20 tall, so they overlap, and a leg lifted by
  // Pose never parts from the body.
  Part(s, name + "_Body", at, {-4.0f, 18.0f}, {78.0f, bodyHeight}, coat, true);
  return a;
}

}  // namespace

// An unknown name comes back unchanged with length 0. The comparison is exact, case and spaces
// included.
game::PowerUpClip PowerDemoClip(std::string_view powerName) {
  for (const Clip& c : kClips)
    if (c.name == powerName) return {std::string(c.name), c.length};
  return {std::string(powerName), 0.0f};
}

game::PowerUpVideoPlayer* BuildPowerDemo(Scene& s, Transform* parent, Vector2 position) {
  const Vector2 size = kStage;
  GameObject* stage = Element(s, "PowerDemo", parent, Vector2(0.5f), Vector2(0.5f), position, size);
  Transform* st = &stage->transform();
  menu::Box(stage, Rgb(0.55f, 0.75f, 0.95f), false);  // the sky
  auto* demo = stage->AddComponent<PowerDemo>();
  auto* player = stage->AddComponent<game::PowerUpVideoPlayer>();
  // Without this link LateUpdate returns at once and the stage stays still.
  demo->player = player;

  Part(s, "PowerDemo_Hills", st, {0.5f * size.x, kRoadTop}, {size.x, 26.0f}, Rgb(0.45f, 0.70f, 0.40f));
  Part(s, "PowerDemo_Road", st, {0.5f * size.x, 0.0f}, {size.x, kRoadTop}, Rgb(0.26f, 0.27f, 0.30f));
  // Holds the lane marks and nothing else, since Pose moves every child of it. Its corner lies on
  // the stage's bottom left corner, so a mark's x is also its x on the stage.
  GameObject* lanes = Element(s, "PowerDemo_Lanes", st, Vector2(0.0f), Vector2(0.0f), Vector2(0.0f), Vector2(size.x, kRoadTop));
  for (int i = 0; i < kLaneMarks; ++i)
    Part(s, "PowerDemo_Lane" + std::to_string(i), &lanes->transform(), {kLaneGap * static_cast<float>(i), 24.0f}, {2.0f * kLaneMark, 5.0f},
         Rgb(0.95f, 0.92f, 0.80f));
  demo->laneMarks = lanes;

  Image* body = nullptr;
  demo->blueCar = Car(s, "PowerDemo_BlueCar", st, kBlueX, kBlue, body);
  demo->redCar = Car(s, "PowerDemo_RedCar", st, kRedX, kRed, body);
  // Both calls of Car write to `body`; after the second it holds the red car's image, the only one
  // the clips recolour.
  demo->redCarBody = body;

  // The bull must be built before the horse: both append to `legs`, and Pose takes 0 to 3 as the
  // bull's and 4 to 7 as the horse's.
  demo->bull = Animal(s, "PowerDemo_Bull", st, Rgb(0.45f, 0.28f, 0.16f), 30.0f, demo->legs);
  Transform* bt = &demo->bull->transform();
  Part(s, "PowerDemo_Bull_Head", bt, {42.0f, 26.0f}, {24.0f, 24.0f}, Rgb(0.38f, 0.23f, 0.13f), true);
  for (float hx : {36.0f, 50.0f}) Part(s, "PowerDemo_Bull_Horn" + std::to_string(static_cast<int>(hx)), bt, {hx, 48.0f}, {6.0f, 12.0f}, Rgb(0.96f, 0.93f, 0.85f), true);
  demo->horse = Animal(s, "PowerDemo_Horse", st, Rgb(0.66f, 0.42f, 0.22f), 24.0f, demo->legs);
  Transform* ht = &demo->horse->transform();
  Part(s, "PowerDemo_Horse_Neck", ht, {36.0f, 30.0f}, {14.0f, 30.0f}, Rgb(0.66f, 0.42f, 0.22f), true);
  Part(s, "PowerDemo_Horse_Head", ht, {46.0f, 52.0f}, {26.0f, 12.0f}, Rgb(0.60f, 0.38f, 0.20f), true);
  Part(s, "PowerDemo_Horse_Mane", ht, {30.0f, 40.0f}, {6.0f, 22.0f}, Rgb(0.20f, 0.14f, 0.10f), true);
  Part(s, "PowerDemo_Horse_Tail", ht, {-46.0f, 22.0f}, {8.0f, 22.0f}, Rgb(0.20f, 0.14f, 0.10f), true);
  demo->tank = Element(s, "PowerDemo_Tank", st, Vector2(0.0f), Vector2(0.5f, 0.0f), Vector2(kBlueX, kCarY), Vector2(100.0f, 50.0f));
  Transform* tt = &demo->tank->transform();
  Part(s, "PowerDemo_Tank_Tracks", tt, {0.0f, 0.0f}, {92.0f, 12.0f}, Rgb(0.15f, 0.16f, 0.14f), true);
  Part(s, "PowerDemo_Tank_Hull", tt, {0.0f, 12.0f}, {84.0f, 18.0f}, Rgb(0.36f, 0.45f, 0.24f), true);
  Part(s, "PowerDemo_Tank_Turret", tt, {-6.0f, 30.0f}, {40.0f, 14.0f}, Rgb(0.32f, 0.40f, 0.21f), true);
  Part(s, "PowerDemo_Tank_Barrel", tt, {30.0f, 34.0f}, {40.0f, 6.0f}, Rgb(0.25f, 0.30f, 0.17f), true);

  demo->shot = PartImage(s, "PowerDemo_Shot", st, {0.0f, 0.0f}, {22.0f, 22.0f}, kFire);
  for (int i = 0; i < kFx; ++i) demo->fx.emplace_back(PartImage(s, "PowerDemo_Fx" + std::to_string(i), st, {0.0f, 0.0f}, {12.0f, 12.0f}, kFire));
  // The animals, the tank, the shot and the effects were built visible. An empty name matches no
  // clip, so this hides them and leaves the two cars. It has to come after all the parts are
  // assigned.
  demo->Pose("", 0.0f);
  return player;
}

// When the player is gone or stopped, the last pose simply stays on the stage.
void PowerDemo::LateUpdate() {
  const game::PowerUpVideoPlayer* p = player.get();
  if (!p || !p->isPlaying()) return;
  Pose(p->clip.name, p->clipTime());
}

void PowerDemo::Pose(std::string_view name, float t) {
  GameObject* blue = blueCar.get();
  GameObject* red = redCar.get();
  GameObject* ball = shot ? &shot->gameObject() : nullptr;
  Image* redBody = redCarBody.get();
  // Gives null for an index beyond the pool, which `place` ignores.
  auto fxAt = [this](int i) -> Image* { return i < static_cast<int>(fx.size()) ? fx[static_cast<std::size_t>(i)].get() : nullptr; };
  auto place = [](Image* image, float x, float y, float w, float h, const Vector4& colour) {
    if (!image) return;
    Show(&image->gameObject(), true);
    Put(&image->gameObject(), x, y);
    Resize(&image->gameObject(), w, h);
    image->color = colour;
  };

  // The still stage: both cars on the road, nothing else.
  // Canvas units the road has flowed under the cars (140 a second, more while the nitro burns).
  float roadFlow = 140.0f * t;
  Show(blue, true);
  Show(red, true);
  Put(blue, kBlueX, kCarY);
  Put(red, kRedX, kCarY);
  if (redBody) redBody->color = kRed;
  Show(ball, false);
  for (int i = 0; i < static_cast<int>(fx.size()); ++i)
    if (Image* f = fxAt(i)) Show(&f->gameObject(), false);
  Show(bull.get(), false);
  Show(horse.get(), false);
  Show(tank.get(), false);

  // A ball thrown from the blue car's front at the red car, in an arc.
  auto throwBall = [&](float from, float to, const char* sprite, float size) {
    const float u = Phase(t, from, to);
    // The end is exclusive, so the ball is gone in the very frame in which the red car starts to
    // react.
    if (t < from || t >= to) return;
    Show(ball, true);
    // The ball goes from x 120 to x 290 and rises from 50 to 96 halfway. Thrown from 0.3 to 1.1 s,
    // it is at (205, 96) at 0.7 s.
    Put(ball, Lerp(kBlueX + 40.0f, kRedX - 10.0f, u), kCarY + 20.0f + 46.0f * std::sin(kPi * u));
    Resize(ball, size, size);
    if (Image* b = shot.get()) {
      b->sprite = sprite;
      // White leaves the icon's own colours untinted; the tank clip darkens this same image for
      // its shell.
      b->color = Vector4(1.0f);
    }
  };
  // The red car held while the road flows on: it falls back, then rejoins by the loop's end.
  auto holdRed = [&](float from, float until, float end) {
    if (t >= from && t < until) Put(red, kRedX - 50.0f * (t - from), kCarY);
    // Starts where the fall ended, so there is no jump. Held from 1.1 to 2.5 s, the car drops from
    // 300 to 230 and is back at 300 at 3.0 s, ready for the loop to restart.
    if (t >= until) Put(red, Lerp(kRedX - 50.0f * (until - from), kRedX, Phase(t, until, end)), kCarY);
  };

  if (name == "Fireball" || name == "Freeze") {
    const bool fire = name == "Fireball";
    // The balls are the power wheel's round icons of the two powers.
    throwBall(0.3f, 1.1f, fire ? kPowerIconSprites[1] : kPowerIconSprites[3], 28.0f);
    holdRed(1.1f, 2.5f, 3.0f);
    if (t >= 1.1f && t < 2.5f) {
      // The same fall as in holdRed, repeated so that the flames and the ice stay on the car.
      // Change the speed of 50 or the start of 1.1 in both places.
      const float x = kRedX - 50.0f * (t - 1.1f);
      if (fire) {
        if (redBody) redBody->color = Rgb(0.35f, 0.14f, 0.10f);
        for (int i = 0; i < 4; ++i) {
          const float fi = static_cast<float>(i);
          // Each flame flickers between 16 and 26 units high; the offset of 1.3 per flame keeps
          // the four out of step.
          const float h = 16.0f + 10.0f * std::fabs(std::sin(t * 14.0f + fi * 1.3f));
          place(fxAt(i), x - 27.0f + 18.0f * fi, kCarY + 30.0f + 3.0f * std::sin(t * 20.0f + fi), 12.0f, h, i % 2 ? kFlame : kFire);
        }
      } else {
        if (redBody) redBody->color = Rgb(0.55f, 0.62f, 0.90f);
        // The ice closes in 0.2 s: at 1.2 s it is half grown, 50 by 27 units. At its full 100 by
        // 54 it covers the whole car, which shows through its alpha of 0.6.
        const float grow = Smooth(Phase(t, 1.1f, 1.3f));
        place(fxAt(0), x, kCarY - 4.0f, 100.0f * grow, 54.0f * grow, Vector4(kIce.x, kIce.y, kIce.z, 0.6f));
        for (int i = 1; i < 4; ++i) {
          const float fi = static_cast<float>(i);
          // Each sparkle blinks three times a second, lit for half of each blink and a third of a
          // blink apart from its neighbour. They start at index 1 because 0 is the ice.
          const bool lit = std::fmod(t * 3.0f + fi * 0.33f, 1.0f) < 0.5f;
          if (lit) place(fxAt(i), x - 40.0f + 26.0f * fi, kCarY + 38.0f + 8.0f * fi, 6.0f, 6.0f, Vector4(1.0f));
        }
      }
    }
  } else if (name == "Nitros") {
    // The burst: the blue car leaps past the red one, the road flows twice as fast, then all
    // eases back for the next loop.
    const float redX = kRedX - 60.0f;
    Put(red, redX, kCarY);
    const float out = Smooth(Phase(t, 0.4f, 1.4f));
    const float back = Smooth(Phase(t, 2.2f, 3.0f));
    // `out` rises to 1 by 1.4 s and `back` starts at 2.2 s, so between them the blue car holds x
    // 360, 120 ahead of the red one. At 3.0 s both are 1 and it is back at 80.
    const float x = kBlueX + (kRedX + 60.0f - kBlueX) * (out - back);
    Put(blue, x, kCarY);
    const bool boosting = t >= 0.4f && t < 2.2f;
    // Adds the distance gained during the burn instead of raising the speed: 180 a second on top
    // of 140, 324 in all. The sum stays after 2.2 s; dropping it then would make the lane marks
    // jump.
    roadFlow += 180.0f * (std::clamp(t, 0.4f, 2.2f) - 0.4f);
    if (boosting) {
      for (int i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        const float flick = std::fabs(std::sin(t * 30.0f + fi));
        place(fxAt(i), x - 52.0f - 12.0f * fi, kCarY + 10.0f, 18.0f - 4.0f * fi + 6.0f * flick, 10.0f - 2.0f * fi,
              i == 0 ? Rgb(0.65f, 0.85f, 1.0f) : kFire);
      }
      for (int i = 3; i < kFx; ++i) {
        const float fi = static_cast<float>(i - 3);
        // The streaks run left at 600 units a second, wrapping every 380. By the end of the burn
        // 1080 has been subtracted, and std::fmod of a negative number is negative; the added 3800
        // is ten whole wraps, so it keeps the value positive without moving the streak.
        const float sx = 30.0f + std::fmod(380.0f - (t - 0.4f) * 600.0f + 140.0f * fi + 3800.0f, 380.0f);
        place(fxAt(i), sx, 90.0f + 26.0f * fi, 40.0f, 3.0f, Vector4(1.0f, 1.0f, 1.0f, 0.7f));
      }
    }
  } else if (name == "Slow Down") {
    // The storm hangs over the red car, which loses ground while the blue one drives past.
    const float length = 3.5f;
    // Over the loop the red car slips from 300 to 230 while the blue one drives from 80 to 360;
    // they draw level at 2.2 s, near x 256.
    const float redX = kRedX - 70.0f * t / length;
    Put(red, redX, kCarY);
    Put(blue, kBlueX + 280.0f * t / length, kCarY);
    for (int i = 0; i < 3; ++i) {
      const float fi = static_cast<float>(i);
      place(fxAt(i), redX - 34.0f + 34.0f * fi + 6.0f * std::sin(t * 2.0f + fi), 150.0f + 10.0f * (i % 2), 48.0f, 26.0f, kCloud);
    }
    // The bolt flashes for 0.12 s at the start of every 0.7 s. It reaches from 74, the top of the
    // car, to 150, the underside of the outer clouds.
    if (std::fmod(t, 0.7f) < 0.12f) place(fxAt(3), redX, kCarY + 44.0f, 8.0f, 76.0f, kBolt);
    for (int i = 4; i < kFx; ++i) {
      const float fi = static_cast<float>(i - 4);
      // Each drop falls 60 units, from 140 to 80, and starts over; the second runs 40 units ahead
      // of the first in that cycle.
      place(fxAt(i), redX - 20.0f + 40.0f * fi, 140.0f - std::fmod(t * 160.0f + 40.0f * fi, 60.0f), 3.0f, 12.0f, Rgb(0.60f, 0.75f, 1.0f));
    }
  } else if (name == "Bull Power" || name == "Horse Power") {
    const bool isBull = name == "Bull Power";
    GameObject* animal = isBull ? bull.get() : horse.get();
    Show(blue, false);
    Show(animal, true);
    float x = 0.0f;
    if (isBull) {
      // The charge, then the red car flung up and landing as the bull runs on.
      x = Lerp(50.0f, kStage.x - 60.0f, Phase(t, 0.0f, 2.0f));
      // At 1.0 s the bull is at x 215 and its head reaches to 269, just past the rear of the red
      // car's body at 260, so the throw starts on contact.
      const float hit = Phase(t, 1.0f, 1.9f);
      if (t >= 1.0f && t < 1.9f) Put(red, kRedX + 50.0f * hit, kCarY + 90.0f * std::sin(kPi * hit));
      // Phase is 0 until 2.2 s, so the car rests at 350 where it landed, then slides home to 300
      // by 3.0 s.
      if (t >= 1.9f) Put(red, Lerp(kRedX + 50.0f, kRedX, Phase(t, 2.2f, 3.0f)), kCarY);
    } else {
      // Past the red car and off the stage, where it waits for the next loop.
      x = Lerp(50.0f, kStage.x - 60.0f, Phase(t, 0.0f, 2.4f));
      Put(red, kRedX - 40.0f, kCarY);
      if (t >= 2.4f) Show(animal, false);
    }
    // The absolute value makes the gallop a row of hops up to 4 units high that never dip below
    // the road line.
    Put(animal, x, kCarY + 4.0f * std::fabs(std::sin(t * 12.0f)));
    // The legs that belong to this animal step in turn.
    const std::size_t first = isBull ? 0 : 4;
    for (std::size_t i = first; i < first + 4 && i < legs.size(); ++i) {
      // Each leg is a quarter of a step behind the one before and stays down for half of it, as
      // negative values are cut to 0. The horse's indices start at 4, a whole turn on, so both
      // animals share one gait.
      const float lift = 6.0f * std::max(0.0f, std::sin(t * 16.0f + kPi * 0.5f * static_cast<float>(i)));
      if (GameObject* leg = legs[i].get())
        if (auto* rt = leg->GetComponent<RectTransform>()) rt->anchoredPosition.y = lift;
    }
  } else if (name == "Tank Power") {
    Show(blue, false);
    Show(tank.get(), true);
    Put(tank.get(), kBlueX, kCarY);
    if (t >= 0.5f && t < 0.62f) place(fxAt(5), kBlueX + 74.0f, kCarY + 30.0f, 14.0f, 14.0f, kFlame);  // the muzzle's flash
    if (t >= 0.5f && t < 1.1f) {
      Show(ball, true);
      Put(ball, Lerp(kBlueX + 70.0f, kRedX - 20.0f, Phase(t, 0.5f, 1.1f)), kCarY + 32.0f);
      Resize(ball, 14.0f, 8.0f);
      if (Image* b = shot.get()) {
        // The reset at the top of Pose does not touch the sprite, so a ball icon from an earlier
        // clip would still be on the shot.
        b->sprite.clear();
        b->color = Rgb(0.18f, 0.18f, 0.16f);
      }
    }
    if (t >= 1.1f && t < 1.9f) {
      const float u = Phase(t, 1.1f, 1.9f);
      for (int i = 0; i < 5; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
        // The five sparks fly out from 10 to 60 units while shrinking from 22 to 4: halfway, at
        // 1.5 s, they are 35 out and 13 across.
        const float r = 10.0f + 50.0f * u;
        const float size = 18.0f * (1.0f - u) + 4.0f;
        place(fxAt(i), kRedX + r * std::cos(a), kCarY + 20.0f + r * std::sin(a), size, size, i % 2 ? kFlame : kFire);
      }
      Put(red, kRedX + 10.0f * u, kCarY + 30.0f * std::sin(kPi * u));
      if (redBody) redBody->color = Rgb(0.45f, 0.16f, 0.12f);
    }
  }

  // Comes after the clips because the nitro clip adds to roadFlow.
  if (GameObject* lanes = laneMarks.get()) {
    // The marks run round a loop a little longer than the stage; one off its ends is hidden.
    const float span = kLaneGap * static_cast<float>(kLaneMarks);
    int i = 0;
    for (Transform* mark : lanes->transform().children()) {
      // The marks run left, so the value soon turns negative, and std::fmod keeps that sign; the
      // next line adds one span. After 1 s the first mark is at -140, which becomes 340.
      float x = std::fmod(kLaneGap * static_cast<float>(i++) - roadFlow, span);
      x = x < 0.0f ? x + span : x;
      Put(&mark->gameObject(), x, 24.0f);
      Show(&mark->gameObject(), x >= kLaneMark && x <= kStage.x - kLaneMark);
    }
  }
}

}  // namespace content
