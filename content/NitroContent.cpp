#include "content/NitroContent.h"

#include <string>

#include "content/Layers.h"
#include "content/RaceHud.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "powers/NitrosHandler.h"

using namespace platform;

namespace content {

namespace {

const Vector4 kStreakColor{0.85f, 0.95f, 1.0f, 0.7f};  // near-white sky blue: stands out on the road and the walls

// One streak per row on each side: its height on the screen (fraction of the canvas), its length
// and its thickness in canvas units. Longer, thicker streaks near the middle read as rushing past
// close by; the short thin ones at the top and bottom as far away.
struct Streak {
  float y;
  float length;
  float thickness;
};
constexpr Streak kStreaks[] = {
    {0.14f, 170.0f, 5.0f}, {0.26f, 250.0f, 7.0f}, {0.38f, 320.0f, 9.0f}, {0.50f, 360.0f, 10.0f},
    {0.62f, 300.0f, 9.0f}, {0.74f, 230.0f, 7.0f}, {0.86f, 160.0f, 5.0f},
};
constexpr float kEdgeInset = 8.0f;
// units/s added to the top speed while boosting: half again a toy car's 3, a clear surge that
// still takes the bends of a living-room track.
constexpr float kNitroExtraSpeed = 1.5f;  // canvas units between the screen's edge and a streak's outer end

}  // namespace

void BuildNitroContent(Scene& s, game::NitrosHandler& powers) {
  GameObject* canvasObj = s.CreateObject("Canvas_NitroLines");
  canvasObj->SetLayer(layers::UI);
  auto* canvas = canvasObj->AddComponent<Canvas>();
  canvas->referenceResolution = Vector2(kHudReferenceWidth, kHudReferenceHeight);
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = -1;  // under the HUD's panels and buttons

  GameObject* lines = s.CreateObject("NitroSpeedLines", &canvasObj->transform());
  lines->SetLayer(layers::UI);
  auto* whole = lines->AddComponent<RectTransform>();
  whole->anchorMin = Vector2(0.0f);
  whole->anchorMax = Vector2(1.0f);
  whole->sizeDelta = Vector2(0.0f);

  int n = 0;
  for (const Streak& k : kStreaks)
    for (float side : {0.0f, 1.0f}) {
      GameObject* o = s.CreateObject("Streak_" + std::to_string(n++), &lines->transform());
      o->SetLayer(layers::UI);
      auto* rt = o->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = Vector2(side, k.y);
      rt->pivot = Vector2(side, 0.5f);
      rt->anchoredPosition = Vector2(side == 0.0f ? kEdgeInset : -kEdgeInset, 0.0f);
      rt->sizeDelta = Vector2(k.length, k.thickness);
      auto* img = o->AddComponent<Image>();
      img->color = kStreakColor;
      img->raycastTarget = false;
    }
  lines->SetActive(false);
  powers.wrapEffect = lines;
  powers.nitroExtraSpeed = kNitroExtraSpeed;
}

}  // namespace content
