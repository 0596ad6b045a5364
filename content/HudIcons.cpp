#include "content/HudIcons.h"

#include <array>
#include <cmath>

#include "platform/render/SpriteAtlas.h"

using namespace platform;

namespace content {

namespace {

constexpr int kButton = 256;  // pixels: the buttons are 128 canvas units across, drawn at 2x

const Vector4 kFace{0.08f, 0.10f, 0.16f, 0.62f};      // dark glass, the road shows through
const Vector4 kFaceLow{0.02f, 0.03f, 0.06f, 0.72f};
const Vector4 kRim{1.0f, 1.0f, 1.0f, 0.85f};
const Vector4 kGlyph{1.0f, 0.98f, 0.92f, 1.0f};
const Vector4 kGo{0.35f, 0.95f, 0.45f, 1.0f};         // accelerate: green
const Vector4 kStop{1.0f, 0.38f, 0.32f, 1.0f};        // brake: red
const Vector4 kRespawn{1.0f, 0.82f, 0.25f, 1.0f};     // respawn: amber

PixelCanvas ButtonBase() {
  PixelCanvas c(kButton, kButton);
  const Vector2 mid(kButton * 0.5f);
  const float r = kButton * 0.5f - 6.0f;
  c.Fill(mid - Vector2(r), mid + Vector2(r), [&](Vector2 p) { return glm::length(p - mid) - r; },
         [&](Vector2 p) { return glm::mix(kFace, kFaceLow, (p.y - (mid.y - r)) / (2.0f * r)); });
  c.StrokeCircle(mid, r - 4.0f, 7.0f, kRim);
  return c;
}

// A fat arrow head pointing along `dir` (screen axes, y down), centred on the button.
void ArrowHead(PixelCanvas& c, Vector2 dir, const Vector4& color) {
  const Vector2 mid(kButton * 0.5f);
  const Vector2 side(-dir.y, dir.x);
  const std::array<Vector2, 3> tri{mid + dir * 62.0f, mid - dir * 42.0f + side * 62.0f, mid - dir * 42.0f - side * 62.0f};
  c.FillPolygon(tri, color);
}

PixelCanvas Panel(int w, int h, const Vector4& top, const Vector4& bottom, const Vector4& rim) {
  PixelCanvas c(w, h);
  c.FillRoundedRectGradient({2.0f, 2.0f}, {w - 4.0f, h - 4.0f}, 22.0f, top, bottom);
  c.StrokeRoundedRect({3.0f, 3.0f}, {w - 6.0f, h - 6.0f}, 21.0f, 3.0f, rim);
  return c;
}

}  // namespace

const std::vector<std::string>& HudIconNames() {
  static const std::vector<std::string> names = {hud_sprites::Left,  hud_sprites::Right,     hud_sprites::Accelerate,
                                                 hud_sprites::Brake, hud_sprites::Respawn,   hud_sprites::Panel,
                                                 hud_sprites::WidePanel, hud_sprites::WrongWay};
  return names;
}

PixelCanvas DrawHudIcon(std::string_view name) {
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
    for (float dy : {-18.0f, 26.0f}) {
      const std::array<Vector2, 3> line{Vector2(m - 52.0f, m + dy + 26.0f), Vector2(m, m + dy - 26.0f), Vector2(m + 52.0f, m + dy + 26.0f)};
      c.StrokePolyline(line, 20.0f, kGo);
    }
    return c;
  }
  if (name == hud_sprites::Brake) {
    // A stop bar under a downward chevron.
    PixelCanvas c = ButtonBase();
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
    c.StrokeArc(mid, r, 18.0f, -60.0f, 230.0f, kRespawn);
    const float a = -60.0f * 3.14159265f / 180.0f;  // the arc's start, where the head sits
    const Vector2 radial(std::cos(a), std::sin(a));
    const Vector2 tip = mid + r * radial;
    const Vector2 along(std::sin(a), -std::cos(a));  // against the arc's clockwise run
    const std::array<Vector2, 3> head{tip + along * 34.0f, tip - radial * 30.0f - along * 6.0f, tip + radial * 30.0f - along * 6.0f};
    c.FillPolygon(head, kRespawn);
    return c;
  }
  return PixelCanvas(1, 1);
}

std::string RegisterHudIcons(SpriteAtlas& atlas) {
  // One at a time: a picture's float pixels (16 bytes each) are freed once it is uploaded.
  std::string first;
  for (const std::string& name : HudIconNames()) {
    const PixelCanvas picture = DrawHudIcon(name);
    std::string err = atlas.Register(name, picture.width(), picture.height(), picture.rgba());
    if (!err.empty() && first.empty()) first = name + ": " + err;
  }
  return first;
}

}  // namespace content
