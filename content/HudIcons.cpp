/*
 * Paints the race HUD's pictures pixel by pixel and hands them to the sprite atlas.
 * RegisterHudIcons takes the list from HudIconNames and asks PictureCache for the pictures,
 * passing DrawHudIcon as the painter, then uploads each one and frees its pixels. DrawHudIcon
 * tries DrawPowerPicture first and then its own branches, comparing names throughout. Most glyphs
 * are laid over ButtonBase, and inside each painter the order of calls is the stacking order,
 * later shapes covering earlier ones. A new picture needs both an entry in HudIconNames and a
 * branch that draws it.
 */
#include "content/HudIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/render/PictureCache.h"
#include "platform/render/SpriteAtlas.h"

using namespace platform;

namespace content {

namespace {

// The glyph painters use pixel offsets made for this size, and Thunderbolt uses absolute points,
// so changing the number alone would leave the glyphs at their old size on a different disc.
constexpr int kButton = 256;  // pixels: the buttons are 128 canvas units across, drawn at 2x

const Vector4 kFace{0.08f, 0.10f, 0.16f, 0.62f};      // dark glass, the road shows through
const Vector4 kFaceLow{0.02f, 0.03f, 0.06f, 0.72f};
const Vector4 kRim{1.0f, 1.0f, 1.0f, 0.85f};
const Vector4 kGlyph{1.0f, 0.98f, 0.92f, 1.0f};
const Vector4 kGo{0.35f, 0.95f, 0.45f, 1.0f};         // accelerate: green
const Vector4 kStop{1.0f, 0.38f, 0.32f, 1.0f};        // brake: red
const Vector4 kRespawn{1.0f, 0.82f, 0.25f, 1.0f};     // respawn: amber

// The common disc under the driving and power glyphs. Its radius is 128 - 6 = 122, which leaves a
// clear margin of 6 pixels at the picture's edge.
PixelCanvas ButtonBase() {
  PixelCanvas c(kButton, kButton);
  const Vector2 mid(kButton * 0.5f);
  const float r = kButton * 0.5f - 6.0f;
  // The first function is a signed distance, negative inside: -122 at the centre and 0 on the
  // edge. The second blends the colours from top to bottom, from 0 at y = 6 to 1 at y = 250.
  c.Fill(mid - Vector2(r), mid + Vector2(r), [&](Vector2 p) { return glm::length(p - mid) - r; },
         [&](Vector2 p) { return glm::mix(kFace, kFaceLow, (p.y - (mid.y - r)) / (2.0f * r)); });
  c.StrokeCircle(mid, r - 4.0f, 7.0f, kRim);
  return c;
}

// A fat arrow head pointing along `dir` (screen axes, y down), centred on the button.
void ArrowHead(PixelCanvas& c, Vector2 dir, const Vector4& color) {
  // `dir` must have length 1, since it also scales the triangle. For left, (-1, 0), the tip is at
  // (66, 128) and the back corners are at x = 170, y = 66 and 190.
  const Vector2 mid(kButton * 0.5f);
  const Vector2 side(-dir.y, dir.x);
  const std::array<Vector2, 3> tri{mid + dir * 62.0f, mid - dir * 42.0f + side * 62.0f, mid - dir * 42.0f - side * 62.0f};
  c.FillPolygon(tri, color);
}

// Sizes are in picture pixels. The fill is inset by 2 and the rim by 3, so the rim's corner radius
// is one less (21 against 22) to keep the two curves concentric.
PixelCanvas Panel(int w, int h, const Vector4& top, const Vector4& bottom, const Vector4& rim) {
  PixelCanvas c(w, h);
  c.FillRoundedRectGradient({2.0f, 2.0f}, {w - 4.0f, h - 4.0f}, 22.0f, top, bottom);
  c.StrokeRoundedRect({3.0f, 3.0f}, {w - 6.0f, h - 6.0f}, 21.0f, 3.0f, rim);
  return c;
}


// --- The power icons ---------------------------------------------------------------------------
// Each is a round button like the driving ones with one bold picture on it, sized to read at the
// wheel's 70 canvas units. Points are in the 256-pixel picture, y down.

constexpr float kM = kButton * 0.5f;
constexpr float kPi = 3.14159265f;

// With y pointing down, angles run clockwise on screen: 0 is right, 90 is down and -90 is up.
Vector2 Polar(Vector2 centre, float radius, float degrees) {
  const float a = degrees * kPi / 180.0f;
  return centre + radius * Vector2(std::cos(a), std::sin(a));
}

// A flame: an orange tongue with a yellow heart.
void Flame(PixelCanvas& c) {
  const Vector4 outer{1.0f, 0.42f, 0.10f, 1.0f}, inner{1.0f, 0.86f, 0.25f, 1.0f};
  // The round bottom of the flame. The tongue's two lowest points fall just inside this circle
  // (about 53 and 53.6 from its centre, radius 54), so the shapes join without a notch.
  c.FillCircle({kM, 160.0f}, 54.0f, outer);
  const std::array<Vector2, 5> tongue{Vector2(kM - 52.0f, 150.0f), Vector2(kM - 30.0f, 92.0f), Vector2(kM + 6.0f, 34.0f),
                                      Vector2(kM + 44.0f, 100.0f), Vector2(kM + 53.0f, 152.0f)};
  c.FillPolygon(tongue, outer);
  const std::array<Vector2, 3> lick{Vector2(kM - 50.0f, 140.0f), Vector2(kM - 62.0f, 84.0f), Vector2(kM - 22.0f, 118.0f)};
  c.FillPolygon(lick, outer);
  // The yellow heart repeats the construction, a circle with a triangle whose base corners lie
  // just inside it, and comes last so that it shows over the orange.
  c.FillCircle({kM, 176.0f}, 28.0f, inner);
  const std::array<Vector2, 3> heart{Vector2(kM - 27.0f, 170.0f), Vector2(kM + 4.0f, 104.0f), Vector2(kM + 27.0f, 170.0f)};
  c.FillPolygon(heart, inner);
}

// A snowflake: six arms with a V of twigs on each.
void Snowflake(PixelCanvas& c) {
  const Vector4 ice{0.62f, 0.92f, 1.0f, 1.0f};
  const Vector2 mid(kM);
  for (int arm = 0; arm < 6; ++arm) {
    // The first arm points straight up, and the others follow at 60 degree steps: -30, 30, 90, 150
    // and 210.
    const float a = -90.0f + 60.0f * static_cast<float>(arm);
    c.StrokeLine(mid, Polar(mid, 78.0f, a), 15.0f, ice);
    // The twigs leave the arm at 48 of its 78 pixels. At 45 degrees, 28 pixels of twig gain about
    // 20 along the arm, so they end near 68, short of the arm's tip.
    const Vector2 fork = Polar(mid, 48.0f, a);
    c.StrokeLine(fork, Polar(fork, 28.0f, a - 45.0f), 11.0f, ice);
    c.StrokeLine(fork, Polar(fork, 28.0f, a + 45.0f), 11.0f, ice);
  }
  // Covers the uneven joint where the six strokes meet.
  c.FillCircle(mid, 16.0f, ice);
}

// A nitro bottle: a blue cylinder with a red valve and a white flash across it.
void NitroBottle(PixelCanvas& c) {
  const Vector4 body{0.22f, 0.56f, 1.0f, 1.0f}, cap{1.0f, 0.30f, 0.25f, 1.0f}, flash{1.0f, 1.0f, 1.0f, 1.0f};
  c.FillRoundedRect({kM - 34.0f, 92.0f}, {68.0f, 118.0f}, 24.0f, body);
  // The neck starts above the body and runs 8 pixels into it (92 to 100), so no gap shows between
  // them; the valve's lower edge then meets the neck's top at y = 70.
  c.FillRoundedRect({kM - 14.0f, 70.0f}, {28.0f, 30.0f}, 6.0f, body);
  c.FillRoundedRect({kM - 26.0f, 46.0f}, {52.0f, 24.0f}, 8.0f, cap);
  const std::array<Vector2, 6> bolt{Vector2(kM + 8.0f, 112.0f), Vector2(kM - 18.0f, 154.0f), Vector2(kM - 2.0f, 154.0f),
                                    Vector2(kM - 10.0f, 190.0f), Vector2(kM + 18.0f, 144.0f), Vector2(kM + 2.0f, 144.0f)};
  c.FillPolygon(bolt, flash);
}

// A thunderbolt.
void Thunderbolt(PixelCanvas& c) {
  const Vector4 yellow{1.0f, 0.88f, 0.20f, 1.0f};
  // The outline is concave, as is the nitro bottle's flash, so FillPolygon has to cope with more
  // than convex shapes. The points go round the edge in order; swapping two would make it cross
  // itself.
  const std::array<Vector2, 7> bolt{Vector2(150.0f, 34.0f),  Vector2(80.0f, 142.0f), Vector2(122.0f, 142.0f), Vector2(100.0f, 224.0f),
                                    Vector2(178.0f, 106.0f), Vector2(134.0f, 106.0f), Vector2(162.0f, 34.0f)};
  c.FillPolygon(bolt, yellow);
}

// Bull horns over a brown head.
void BullHorns(PixelCanvas& c) {
  const Vector4 hide{0.62f, 0.36f, 0.20f, 1.0f}, horn{1.0f, 0.95f, 0.82f, 1.0f}, dark{0.18f, 0.08f, 0.04f, 1.0f};
  const std::array<Vector2, 4> left{Vector2(kM - 30.0f, 112.0f), Vector2(kM - 66.0f, 108.0f), Vector2(kM - 84.0f, 84.0f),
                                    Vector2(kM - 80.0f, 52.0f)};
  const std::array<Vector2, 4> right{Vector2(kM + 30.0f, 112.0f), Vector2(kM + 66.0f, 108.0f), Vector2(kM + 84.0f, 84.0f),
                                     Vector2(kM + 80.0f, 52.0f)};
  // The horns go down before the head, which spans 40 pixels each side of the middle and so hides
  // their inner ends at 30.
  c.StrokePolyline(left, 22.0f, horn);
  c.StrokePolyline(right, 22.0f, horn);
  c.FillRoundedRect({kM - 40.0f, 94.0f}, {80.0f, 110.0f}, 34.0f, hide);
  c.FillRoundedRect({kM - 30.0f, 166.0f}, {60.0f, 34.0f}, 16.0f, {0.85f, 0.58f, 0.45f, 1.0f});
  c.FillCircle({kM - 13.0f, 182.0f}, 6.0f, dark);
  c.FillCircle({kM + 13.0f, 182.0f}, 6.0f, dark);
  c.FillCircle({kM - 20.0f, 132.0f}, 7.0f, dark);
  c.FillCircle({kM + 20.0f, 132.0f}, 7.0f, dark);
}

// A tank: tracks, hull, turret and a long gun.
void Tank(PixelCanvas& c) {
  const Vector4 olive{0.45f, 0.68f, 0.30f, 1.0f}, track{0.14f, 0.17f, 0.12f, 1.0f}, wheel{0.55f, 0.60f, 0.50f, 1.0f};
  // The gun is drawn first so that the turret covers its inner end. Turret, hull and tracks then
  // overlap downwards by a few pixels each, which leaves no seams.
  c.StrokeLine({kM + 10.0f, 118.0f}, {kM + 88.0f, 96.0f}, 14.0f, olive);
  c.FillRoundedRect({kM - 40.0f, 100.0f}, {76.0f, 44.0f}, 18.0f, olive);
  c.FillRoundedRect({kM - 72.0f, 136.0f}, {144.0f, 36.0f}, 10.0f, olive);
  c.FillRoundedRect({kM - 80.0f, 166.0f}, {160.0f, 38.0f}, 19.0f, track);
  // Five wheels from x = 72 to x = 184, evenly spaced about the middle 128, on the centre line of
  // the track (166 + 19 = 185).
  for (int i = 0; i < 5; ++i) c.FillCircle({kM - 56.0f + 28.0f * static_cast<float>(i), 185.0f}, 10.0f, wheel);
}

// The agent: black sunglasses on a face, dark hair, black suit and tie.
void Agent(PixelCanvas& c) {
  const Vector4 skin{0.96f, 0.78f, 0.62f, 1.0f}, black{0.05f, 0.05f, 0.07f, 1.0f}, shirt{1.0f, 1.0f, 1.0f, 1.0f},
      shine{0.55f, 0.75f, 1.0f, 1.0f};
  const std::array<Vector2, 4> suit{Vector2(kM - 70.0f, 224.0f), Vector2(kM - 44.0f, 170.0f), Vector2(kM + 44.0f, 170.0f),
                                    Vector2(kM + 70.0f, 224.0f)};
  c.FillPolygon(suit, black);
  const std::array<Vector2, 3> collar{Vector2(kM - 22.0f, 170.0f), Vector2(kM, 210.0f), Vector2(kM + 22.0f, 170.0f)};
  c.FillPolygon(collar, shirt);
  // Near its lower end the tie is wider than the collar's point, but there it lies on the black
  // suit, so the extra width does not show.
  const std::array<Vector2, 4> tie{Vector2(kM - 6.0f, 174.0f), Vector2(kM + 6.0f, 174.0f), Vector2(kM + 9.0f, 206.0f),
                                   Vector2(kM - 9.0f, 206.0f)};
  c.FillPolygon(tie, black);
  c.FillCircle({kM, 116.0f}, 50.0f, skin);
  c.FillRoundedRect({kM - 50.0f, 62.0f}, {100.0f, 34.0f}, 17.0f, black);
  c.FillRoundedRect({kM - 50.0f, 104.0f}, {44.0f, 26.0f}, 10.0f, black);
  c.FillRoundedRect({kM + 6.0f, 104.0f}, {44.0f, 26.0f}, 10.0f, black);
  // The bridge reaches 2 pixels into each lens, so the glasses read as one piece.
  c.StrokeLine({kM - 8.0f, 110.0f}, {kM + 8.0f, 110.0f}, 6.0f, black);
  c.StrokeLine({kM - 40.0f, 112.0f}, {kM - 30.0f, 112.0f}, 4.0f, shine);
  c.StrokeLine({kM + 16.0f, 112.0f}, {kM + 26.0f, 112.0f}, 4.0f, shine);
}

// A police light: a dome half red, half blue, flashing rays on each side.
void PoliceLight(PixelCanvas& c) {
  const Vector4 red{1.0f, 0.22f, 0.20f, 1.0f}, blue{0.25f, 0.50f, 1.0f, 1.0f}, base{0.70f, 0.72f, 0.78f, 1.0f};
  const Vector2 dome(kM, 150.0f);
  const float r = 52.0f;
  // The larger of two distances keeps what is inside both shapes: the circle and the half-plane
  // above the dome's centre. The result is the upper half of a disc, red left of the middle and
  // blue right of it.
  c.Fill(dome - Vector2(r), dome + Vector2(r, 0.0f),
         [&](Vector2 p) { return std::max(glm::length(p - dome) - r, p.y - dome.y); },
         [&](Vector2 p) { return p.x < kM ? red : blue; });
  c.FillCircle({kM - 20.0f, 126.0f}, 10.0f, {1.0f, 0.75f, 0.72f, 1.0f});
  // Drawn after the dome to cover its flat cut at y = 150.
  c.FillRoundedRect({kM - 66.0f, 148.0f}, {132.0f, 32.0f}, 10.0f, base);
  // These angles point up and to the left; the blue ones mirror them about straight up, 270
  // degrees (200 with 340, 235 with 305).
  for (float a : {200.0f, 235.0f}) c.StrokeLine(Polar(dome, r + 14.0f, a), Polar(dome, r + 36.0f, a), 10.0f, red);
  for (float a : {305.0f, 340.0f}) c.StrokeLine(Polar(dome, r + 14.0f, a), Polar(dome, r + 36.0f, a), 10.0f, blue);
}

// A child's open hand.
void ChildHand(PixelCanvas& c) {
  const Vector4 skin{1.0f, 0.80f, 0.64f, 1.0f}, line{0.80f, 0.52f, 0.40f, 1.0f};
  c.StrokeLine({kM - 30.0f, 146.0f}, {kM - 40.0f, 82.0f}, 24.0f, skin);
  c.StrokeLine({kM - 8.0f, 140.0f}, {kM - 10.0f, 62.0f}, 24.0f, skin);
  c.StrokeLine({kM + 14.0f, 140.0f}, {kM + 18.0f, 66.0f}, 24.0f, skin);
  c.StrokeLine({kM + 34.0f, 150.0f}, {kM + 44.0f, 90.0f}, 22.0f, skin);
  c.StrokeLine({kM - 36.0f, 176.0f}, {kM - 70.0f, 132.0f}, 24.0f, skin);
  // The palm comes after the fingers and thumb and hides their lower ends, so they seem to grow
  // out of it.
  c.FillRoundedRect({kM - 46.0f, 122.0f}, {92.0f, 92.0f}, 40.0f, skin);
  const std::array<Vector2, 3> crease{Vector2(kM - 20.0f, 176.0f), Vector2(kM, 186.0f), Vector2(kM + 22.0f, 172.0f)};
  c.StrokePolyline(crease, 5.0f, line);
}

// A horseshoe, open at the top, with its nail holes.
void Horseshoe(PixelCanvas& c) {
  const Vector4 iron{1.0f, 0.80f, 0.35f, 1.0f}, hole{0.30f, 0.20f, 0.08f, 1.0f};
  const Vector2 mid(kM, 118.0f);
  const float r = 60.0f;
  // The arc runs clockwise from -30 through the bottom (90) to 210, 240 degrees in all, leaving a
  // gap of 120 degrees centred on the top.
  c.StrokeArc(mid, r, 34.0f, -30.0f, 210.0f, iron);
  c.FillRoundedRect({kM - r - 24.0f, 58.0f}, {40.0f, 26.0f}, 8.0f, iron);
  c.FillRoundedRect({kM + r - 16.0f, 58.0f}, {40.0f, 26.0f}, 8.0f, iron);
  // The holes use the arc's own centre and radius, so they stay in the middle of the iron,
  // mirrored left and right about 90 degrees.
  for (float a : {0.0f, 40.0f, 75.0f, 105.0f, 140.0f, 180.0f}) c.FillCircle(Polar(mid, r, a), 5.0f, hole);
}

// A ring of `face` with a rim of `rim`, filling the picture.
PixelCanvas RoundPlate(int size, const Vector4& face, const Vector4& rim, float rimWidth) {
  PixelCanvas c(size, size);
  const Vector2 mid(static_cast<float>(size) * 0.5f);
  const float r = static_cast<float>(size) * 0.5f - 4.0f;
  c.FillCircle(mid, r, face);
  c.StrokeCircle(mid, r - rimWidth * 0.5f, rimWidth, rim);
  return c;
}

// A five-pointed star filling a 256-pixel square, with a rim and a lighter heart.
PixelCanvas StarPicture(const Vector4& fill, const Vector4& heart, const Vector4& rim) {
  PixelCanvas c(kButton, kButton);
  const Vector2 mid(kButton * 0.5f, kButton * 0.53f);  // a star's weight sits a little low
  // Ten corners at 36 degree steps, with even ones on the outer radius and odd ones on the inner,
  // so each call gives a full star about the same centre.
  auto points = [&](float outer, float inner) {
    std::array<Vector2, 10> p{};
    for (int i = 0; i < 10; ++i) {
      const float a = static_cast<float>(i) * 3.14159265f / 5.0f;
      const float r = i % 2 == 0 ? outer : inner;
      p[static_cast<std::size_t>(i)] = mid + Vector2(std::sin(a), -std::cos(a)) * r;  // y down: the first point up
    }
    return p;
  };
  // Three stars from large to small: the rim shows where the fill stops short of it, and the heart
  // lies on top.
  c.FillPolygon(points(122.0f, 52.0f), rim);
  c.FillPolygon(points(104.0f, 43.0f), fill);
  c.FillPolygon(points(52.0f, 22.0f), heart);
  return c;
}

// Returns true once `out` holds the finished picture. On false `out` is untouched, and DrawHudIcon
// goes on to its own names.
bool DrawPowerPicture(std::string_view name, PixelCanvas& out) {
  using Painter = void (*)(PixelCanvas&);
  // Matched by index with kPowerIconSprites, so both tables must keep the same order and length; a
  // swap here would put one power's picture under another's name.
  constexpr Painter painters[10] = {&NitroBottle, &Flame, &Thunderbolt, &Snowflake, &BullHorns,
                                    &Tank,        &Agent, &PoliceLight, &ChildHand, &Horseshoe};
  for (int i = 0; i < 10; ++i)
    if (name == kPowerIconSprites[i]) {
      out = ButtonBase();
      painters[i](out);
      return true;
    }
  if (name == hud_sprites::PowerFrame) {
    // Amber: the quick button stands out from the white-rimmed driving buttons.
    out = RoundPlate(kButton, kFace, {1.0f, 0.78f, 0.22f, 1.0f}, 14.0f);
    return true;
  }
  if (name == hud_sprites::NitroGauge) {
    // A bright disc; the nitro button covers its middle, so its rim shows as a ring that empties
    // from the top down.
    out = RoundPlate(kButton, {0.20f, 0.78f, 1.0f, 0.95f}, {0.85f, 0.97f, 1.0f, 1.0f}, 6.0f);
    return true;
  }
  if (name == hud_sprites::WheelBack) {
    out = RoundPlate(640, {0.05f, 0.06f, 0.12f, 0.66f}, {1.0f, 0.78f, 0.22f, 0.55f}, 6.0f);
    // A faint band 86 wide around radius 244, so from 201 to 287, well inside the disc's radius of
    // 316.
    out.StrokeCircle({320.0f, 320.0f}, 244.0f, 86.0f, {1.0f, 1.0f, 1.0f, 0.07f});  // the track the buttons ride on
    return true;
  }
  if (name == hud_sprites::Star) {
    out = StarPicture({1.0f, 0.78f, 0.16f, 1.0f}, {1.0f, 0.93f, 0.55f, 1.0f}, {0.62f, 0.36f, 0.05f, 1.0f});
    return true;
  }
  if (name == hud_sprites::StarEmpty) {
    out = StarPicture({0.20f, 0.21f, 0.27f, 1.0f}, {0.24f, 0.25f, 0.31f, 1.0f}, {0.50f, 0.44f, 0.30f, 1.0f});
    return true;
  }
  if (name == hud_sprites::KeyHint) {
    out = Panel(256, 112, {0.12f, 0.13f, 0.18f, 0.92f}, {0.02f, 0.02f, 0.05f, 0.95f}, {1.0f, 1.0f, 1.0f, 0.55f});
    return true;
  }
  if (name == hud_sprites::SpeedStreak) {
    // Thickest and brightest in the middle, fading to nothing at both ends.
    PixelCanvas c(512, 32);
    // `t` is 0 in the middle and 1 at either end. The half thickness is 12 * (1 - t * t) and the
    // opacity follows the same curve: at x = 384, t is 0.5, giving 9 pixels each way and an
    // opacity of 0.75.
    c.Fill({0.0f, 0.0f}, {512.0f, 32.0f},
           [](Vector2 p) {
             const float t = std::abs(p.x - 256.0f) / 256.0f;
             return std::abs(p.y - 16.0f) - 12.0f * (1.0f - t * t);
           },
           [](Vector2 p) {
             const float t = std::abs(p.x - 256.0f) / 256.0f;
             return Vector4(1.0f, 1.0f, 1.0f, 1.0f - t * t);
           });
    out = std::move(c);
    return true;
  }
  return false;
}

}  // namespace

// Built on the first call and shared afterwards. The list decides what gets registered, and it
// also goes into the cache key, so adding or renaming a picture changes what the key is made from.
const std::vector<std::string>& HudIconNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {hud_sprites::Left,      hud_sprites::Right,    hud_sprites::Accelerate, hud_sprites::Brake,
                                  hud_sprites::Respawn,   hud_sprites::Panel,    hud_sprites::WidePanel,  hud_sprites::WrongWay,
                                  hud_sprites::PowerFrame, hud_sprites::NitroGauge, hud_sprites::WheelBack, hud_sprites::KeyHint,
                                  hud_sprites::SpeedStreak, hud_sprites::Star, hud_sprites::StarEmpty};
    for (const char* power : kPowerIconSprites) n.emplace_back(power);
    return n;
  }();
  return names;
}

PixelCanvas DrawHudIcon(std::string_view name) {
  // The 1 x 1 canvas is a placeholder that DrawPowerPicture replaces when it knows the name.
  if (PixelCanvas power(1, 1); DrawPowerPicture(name, power)) return power;
  const Vector4 panelTop{0.10f, 0.12f, 0.20f, 0.70f}, panelBottom{0.03f, 0.04f, 0.08f, 0.80f}, panelRim{1.0f, 1.0f, 1.0f, 0.30f};
  if (name == hud_sprites::Panel) return Panel(460, 168, panelTop, panelBottom, panelRim);
  if (name == hud_sprites::WidePanel) return Panel(520, 168, panelTop, panelBottom, panelRim);
  if (name == hud_sprites::WrongWay)
    return Panel(840, 192, {0.90f, 0.16f, 0.12f, 0.92f}, {0.62f, 0.05f, 0.04f, 0.95f}, {1.0f, 0.95f, 0.85f, 0.95f});
  if (name == hud_sprites::Left) {
    PixelCanvas c = ButtonBase();
    ArrowHead(c, {-1.0f, 0.0f}, kGlyph);
    return c;
  }
  if (name == hud_sprites::Right) {
    PixelCanvas c = ButtonBase();
    ArrowHead(c, {1.0f, 0.0f}, kGlyph);
    return c;
  }
  const float m = kButton * 0.5f;
  if (name == hud_sprites::Accelerate) {
    // Two stacked chevrons: full throttle.
    PixelCanvas c = ButtonBase();
    // `dy` shifts the whole chevron: the upper one has its point at y = 84 and its ends at 136,
    // the lower one 128 and 180. The 44 pixels between them leave a gap between strokes 20 wide.
    for (float dy : {-18.0f, 26.0f}) {
      const std::array<Vector2, 3> line{Vector2(m - 52.0f, m + dy + 26.0f), Vector2(m, m + dy - 26.0f), Vector2(m + 52.0f, m + dy + 26.0f)};
      c.StrokePolyline(line, 20.0f, kGo);
    }
    return c;
  }
  if (name == hud_sprites::Brake) {
    // A stop bar under a downward chevron.
    PixelCanvas c = ButtonBase();
    // The chevron's point is at y = 142 and the bar starts at 164, so the two stay apart even with
    // the stroke's thickness.
    const std::array<Vector2, 3> line{Vector2(m - 52.0f, m - 36.0f), Vector2(m, m + 14.0f), Vector2(m + 52.0f, m - 36.0f)};
    c.StrokePolyline(line, 20.0f, kStop);
    c.FillRoundedRect({m - 56.0f, m + 36.0f}, {112.0f, 22.0f}, 8.0f, kStop);
    return c;
  }
  if (name == hud_sprites::Respawn) {
    // A circular arrow: back on the road.
    PixelCanvas c = ButtonBase();
    const Vector2 mid(m);
    const float r = 56.0f;
    // Covers 290 degrees clockwise, leaving an opening at the top, from 230 round to 300, for the
    // arrow head to point into.
    c.StrokeArc(mid, r, 18.0f, -60.0f, 230.0f, kRespawn);
    const float a = -60.0f * 3.14159265f / 180.0f;  // the arc's start, where the head sits
    const Vector2 radial(std::cos(a), std::sin(a));
    const Vector2 tip = mid + r * radial;
    const Vector2 along(std::sin(a), -std::cos(a));  // against the arc's clockwise run
    // The nose lies 34 pixels ahead of the arc's start, and the back corners 30 to either side of
    // the stroke. The corners sit 6 pixels back over the arc, so head and arc overlap.
    const std::array<Vector2, 3> head{tip + along * 34.0f, tip - radial * 30.0f - along * 6.0f, tip + radial * 30.0f - along * 6.0f};
    c.FillPolygon(head, kRespawn);
    return c;
  }
  return PixelCanvas(1, 1);
}

// Keeps just the error; whether the pictures were cached, and the cache's note, are dropped.
std::string RegisterHudIcons(SpriteAtlas& atlas) { return RegisterHudIcons(atlas, std::string()).error; }

HudIconsLoaded RegisterHudIcons(SpriteAtlas& atlas, const std::string& cacheFolder) {
  HudIconsLoaded loaded;
  const std::vector<std::string>& names = HudIconNames();
  // The painter passed here is the same DrawHudIcon that serves single requests, so each name in
  // the list must be one it can draw, or a 1 x 1 picture would be registered under it.
  PictureSet set = PictureCache::Load(cacheFolder, "hud-icons", PictureCache::Key(kHudIconsLook, names), names,
                                      [](std::string_view name) { return DrawHudIcon(name); });
  loaded.fromCache = set.fromCache;
  loaded.cacheNote = std::move(set.note);
  // By non-const reference, because the loop empties each picture's pixels once they have been
  // handed over.
  for (CachedPicture& picture : set.pictures) {
    std::string err = atlas.Register(picture.name, picture.width, picture.height, picture.rgba);
    // A failed upload does not end the loop. The remaining pictures are still registered, and the
    // first failure is the one reported, with the picture's name in front.
    if (!err.empty() && loaded.error.empty()) loaded.error = picture.name + ": " + err;
    // Uploaded: the driver has its own copy.
    std::vector<std::uint8_t>().swap(picture.rgba);
  }
  return loaded;
}

}  // namespace content
