#pragma once
// HudParts: the pieces the race's screen canvases are built of, in one look: pinned elements,
// texts in the HUD's warm white over a drop shadow, and the 1280 x 720 reference canvas.
#include <string>

#include "content/Layers.h"
#include "content/RaceHud.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::hud {

inline const platform::Vector4 kTextColor{1.0f, 0.98f, 0.92f, 1.0f};     // warm white: readable on the floor and the panels
inline const platform::Vector4 kCaptionColor{1.0f, 0.84f, 0.35f, 1.0f};  // amber captions, quieter than the values
inline const platform::Vector4 kShadow{0.0f, 0.0f, 0.0f, 0.8f};
inline constexpr float kMargin = 24.0f;                                   // canvas units from the safe area's edges

// An element pinned at `anchor` of its parent, its `pivot` `position` away from there.
inline platform::GameObject* Element(platform::Scene& s, const std::string& name, platform::Transform* parent,
                                     platform::Vector2 anchor, platform::Vector2 pivot, platform::Vector2 position,
                                     platform::Vector2 size) {
  platform::GameObject* o = s.CreateObject(name, parent);
  o->SetLayer(layers::UI);
  auto* rt = o->AddComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return o;
}

// A child filling the part of its parent between the fractions `from` and `to` (x and y), less
// `padding` on each side.
inline platform::GameObject* Inset(platform::Scene& s, const std::string& name, platform::Transform* parent,
                                   platform::Vector2 from, platform::Vector2 to,
                                   platform::Vector2 padding = platform::Vector2(0.0f)) {
  platform::GameObject* o = s.CreateObject(name, parent);
  o->SetLayer(layers::UI);
  auto* rt = o->AddComponent<platform::RectTransform>();
  rt->anchorMin = from;
  rt->anchorMax = to;
  rt->pivot = platform::Vector2(0.5f);
  rt->anchoredPosition = platform::Vector2(0.0f);
  rt->sizeDelta = -2.0f * padding;
  return o;
}

// A child filling its parent less `padding` on each side.
inline platform::GameObject* Fill(platform::Scene& s, const std::string& name, platform::Transform* parent, float padding = 0.0f) {
  return Inset(s, name, parent, platform::Vector2(0.0f), platform::Vector2(1.0f), platform::Vector2(padding));
}

inline platform::Text* Label(platform::GameObject* o, const std::string& text, float size, platform::TextAnchor alignment,
                             const platform::Vector4& color = kTextColor) {
  platform::Text* t = o->AddComponent<platform::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = alignment;
  t->color = color;
  t->richText = false;
  t->shadowColor = kShadow;
  t->shadowOffset = platform::Vector2(size * 0.06f + 1.0f, -(size * 0.06f + 1.0f));
  return t;
}

inline platform::Canvas* ScreenCanvas(platform::GameObject* o, int sortingOrder) {
  auto* c = o->AddComponent<platform::Canvas>();
  c->referenceResolution = platform::Vector2(kHudReferenceWidth, kHudReferenceHeight);
  c->matchWidthOrHeight = 0.5f;
  c->sortingOrder = sortingOrder;
  return c;
}

}  // namespace content::hud
