#include "content/PowerHud.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "content/HudIcons.h"
#include "content/HudParts.h"
#include "content/Layers.h"
#include "content/MenuKit.h"
#include "content/PowerContent.h"
#include "content/RaceHud.h"
#include "content/ReducedMotion.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RadialLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "powers/NitrosHandler.h"
#include "powers/PowerNotice.h"
#include "powers/PowerUpButton.h"
#include "saves/Accessibility.h"

using namespace platform;
using game::NitrosHandler;
using PowerType = game::PowerPickUp::PowerType;
using game::kWheelOrder;

namespace content {

namespace {

using hud::Element;
using hud::Fill;
using hud::kCaptionColor;
using hud::kMargin;
using hud::Label;
using menu::Word;
using hud::ScreenCanvas;


// The quick button and the wheel share a centre, left of the screen, above the steering buttons
// (which reach 174 units up) and below the lap block (which comes down to 204 from the top).
const Vector2 kWheelCentre{kMargin + 160.0f, 346.0f};
constexpr float kWheelSize = 320.0f;     // the open wheel's disc, canvas units across
constexpr float kWheelRadius = 128.0f;  // from the wheel's centre to each button's centre
// Ten buttons 36 degrees apart: at 54 units across, no two of their squares (which take the
// pointer) overlap wherever the wheel has turned, so a press never lands on the neighbour.
constexpr float kWheelButton = 54.0f;
constexpr float kQuickButton = 120.0f;
// The power notice: one line centred over the quick button, between it and the lap block. At 20
// units the longest line ("wait for the car to be back on the road", 359 units) fits the width
// the button's centre leaves on its left; the HUD's captions are 18.
constexpr float kNoticeSize = 20.0f;
const Vector2 kNoticeBox{364.0f, 34.0f};
const Vector2 kNoticeCentre{kWheelCentre.x, kWheelCentre.y + kQuickButton * 0.5f + 6.0f + kNoticeBox.y * 0.5f};
// The nitro button sits over the brake button, left of the respawn button, clear of the
// speedometer below and of the countdown in the middle.
const Vector2 kNitroCentre{-269.0f, 370.0f};  // from the bottom-right corner
constexpr float kNitroButton = 124.0f;

Image* Picture(GameObject* o, const std::string& sprite, bool takesPresses) {
  auto* image = o->AddComponent<Image>();
  image->sprite = sprite;
  image->preserveAspect = true;
  image->raycastTarget = takesPresses;
  return image;
}

// A key's name on a dark pill, pinned inside its control at `anchor` (a corner or an edge).
void KeyHint(Scene& s, Transform* parent, const std::string& key, Vector2 anchor, Vector2 size) {
  GameObject* pill = Element(s, "Hint_" + key, parent, anchor, anchor, Vector2(0.0f), size);
  Picture(pill, hud_sprites::KeyHint, false)->preserveAspect = false;
  Label(Fill(s, "Txt_Key", &pill->transform()), key, size.y * 0.68f, TextAnchor::MiddleCenter);
}

// Pointer down and up on a button run two of the handler's operations.
void HoldBinding(Button* b, const Ref<NitrosHandler>& handler, void (NitrosHandler::*down)(), void (NitrosHandler::*up)()) {
  b->onPointerDown.AddListener([handler, down] {
    if (NitrosHandler* h = handler.get()) (h->*down)();
  });
  b->onPointerUp.AddListener([handler, up] {
    if (NitrosHandler* h = handler.get()) (h->*up)();
  });
}

// A spent slot's strike with the colour-safe palette: a vermillion bar on a dark edge across the
// icon, hidden until the slot is spent.
GameObject* SpentMark(Scene& s, Transform* slot) {
  GameObject* edge = Element(s, "SpentMark", slot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {kWheelButton, 18.0f});
  edge->AddComponent<Image>()->color = game::safe_colours::kDark;
  edge->GetComponent<Image>()->raycastTarget = false;
  GameObject* bar = hud::Inset(s, "SpentMark_Bar", &edge->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, 4.0f});
  Image* fill = bar->AddComponent<Image>();
  fill->color = game::safe_colours::kVermillion;
  fill->raycastTarget = false;
  edge->SetActive(false);
  return edge;
}

void BuildWheel(Scene& s, Transform* root, NitrosHandler& powers, const Ref<NitrosHandler>& handler) {
  // Under the open wheel and over every other control: a press anywhere outside the wheel's
  // disc closes it, nothing used. Invisible: the race goes on behind it in slow motion.
  GameObject* backdrop = Fill(s, "WheelBackdrop", root);
  backdrop->AddComponent<Button>()->onPointerDown.AddListener([handler] {
    if (NitrosHandler* h = handler.get()) h->PauseCloseScroller();
  });
  backdrop->SetActive(false);
  powers.wheelBackdrop = backdrop;

  GameObject* panel = Element(s, "PowerUpScroller", root, {0.0f, 0.0f}, {0.5f, 0.5f}, kWheelCentre, Vector2(kWheelSize));
  // The disc takes the presses that land on it between its buttons, inside the ring and not in
  // its square's corners, so a near miss of a button keeps the wheel open.
  Picture(panel, hud_sprites::WheelBack, true)->raycastEllipse = true;
  powers.powerUpScroller = panel;

  // In the hub of the wheel: how to turn it from the keyboard.
  GameObject* hub = Element(s, "WheelHint", &panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 64.0f});
  Label(Element(s, "Txt_TurnKeys", &hub->transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {100.0f, 36.0f}), "Q  /  E", 24.0f,
        TextAnchor::MiddleCenter);
  Label(Element(s, "Txt_TurnCaption", &hub->transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {100.0f, 26.0f}), Word("TURN"), 16.0f,
        TextAnchor::MiddleCenter, kCaptionColor);

  GameObject* wheel = Fill(s, "PowerWheel", &panel->transform());
  auto* layout = wheel->AddComponent<RadialLayout>();
  layout->distance = kWheelRadius;
  layout->minAngle = 0.0f;
  layout->maxAngle = 360.0f;
  layout->startAngle = 90.0f;  // the fire ball at the top, the others following counterclockwise
  powers.wheelLayout = layout;

  for (std::size_t i = 0; i < kWheelOrder.size(); ++i) {
    const PowerType kind = kWheelOrder[i];
    const int image = game::KindOf(kind).wheelImage;
    GameObject* o = Element(s, kWheelButtonNames[i], &wheel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                            Vector2(kWheelButton));
    Image* icon = Picture(o, kPowerIconSprites[image], true);
    powers.powerUIImages[static_cast<std::size_t>(image)] = icon;
    powers.powerSpentMarks[static_cast<std::size_t>(image)] = SpentMark(s, &o->transform());
    Button* button = o->AddComponent<Button>();
    auto* input = o->AddComponent<game::PowerUpButton>();
    input->nitroHandler = handler;
    input->callBackEvent.AddListener([handler, kind] {
      if (NitrosHandler* h = handler.get()) h->UseFromWheel(kind);
    });
    if (kind == PowerType::Nitro)
      HoldBinding(button, handler, &NitrosHandler::UseNitroPowerPressed, &NitrosHandler::WheelNitroRelease);

    Text* count = Label(Element(s, "Txt_Count", &o->transform(), {1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {40.0f, 20.0f}), "x0",
                        18.0f, TextAnchor::LowerRight);
    powers.CountTextOf(kind) = count;
    const std::string key = i < 9 ? std::to_string(i + 1) : "0";
    KeyHint(s, &o->transform(), key, {0.0f, 1.0f}, {20.0f, 19.0f});
  }
  layout->Arrange();  // in place from the first frame the wheel shows, before its layout's own pass
  panel->SetActive(false);
}

void BuildSpeedLines(Scene& s, NitrosHandler& powers) {
  GameObject* canvas = s.CreateObject("Canvas_SpeedEffect");
  canvas->SetLayer(layers::UI);
  ScreenCanvas(canvas, -1);  // under the HUD: the lines pass behind its panels
  GameObject* effect = Fill(s, "WrapEffect", &canvas->transform());
  // Streaks down both sides of the road, just inside the HUD's controls (which cover the screen's
  // own edges): height from the bottom (fraction of the screen), the streak's centre from its
  // edge, its length and thickness in canvas units, and its brightness. Long and bright enough to
  // read as rushing air at a glance, few and thin enough to leave the road clear.
  struct Streak {
    float at, inset, length, thickness, alpha;
  };
  constexpr Streak kStreaks[] = {
      {0.22f, 420.0f, 170.0f, 5.0f, 0.55f}, {0.34f, 455.0f, 120.0f, 4.0f, 0.45f}, {0.45f, 400.0f, 200.0f, 6.0f, 0.60f},
      {0.56f, 470.0f, 130.0f, 4.0f, 0.50f}, {0.66f, 415.0f, 180.0f, 5.0f, 0.55f}, {0.76f, 450.0f, 110.0f, 4.0f, 0.45f},
  };
  // Under reduced motion the lines are fainter, so switching the nitro on is no burst of light.
  const bool calm = ReducedMotionChosen(s);
  int n = 0;
  for (int side = 0; side < 2; ++side)
    for (const Streak& st : kStreaks) {
      // The right side's streaks sit a little off the left's, so the two sides do not mirror.
      const float at = side == 0 ? st.at : st.at + 0.05f;
      const float x = side == 0 ? 0.0f : 1.0f;
      GameObject* o = Element(s, "Streak_" + std::to_string(n++), &effect->transform(), {x, at}, {0.5f, 0.5f},
                              {side == 0 ? st.inset : -st.inset, 0.0f}, {st.length, st.thickness});
      Image* line = Picture(o, hud_sprites::SpeedStreak, false);
      line->preserveAspect = false;
      line->color = Vector4(0.88f, 0.96f, 1.0f, calm ? std::min(st.alpha, kCalmAlpha) : st.alpha);
    }
  effect->SetActive(false);
  powers.wrapEffect = effect;
}

}  // namespace

void BuildPowerHud(Scene& s, NitrosHandler& powers) {
  const Ref<NitrosHandler> handler(&powers);
  GameObject* canvas = s.CreateObject("Canvas_Powers");
  canvas->SetLayer(layers::UI);
  ScreenCanvas(canvas, 2);  // above the driving buttons: the open wheel is on top of everything
  Transform* root = &canvas->transform();

  // The quick power button.
  {
    GameObject* quick = Element(s, "PowerUpButton", root, {0.0f, 0.0f}, {0.5f, 0.5f}, kWheelCentre, Vector2(kQuickButton));
    Picture(quick, hud_sprites::PowerFrame, true);
    Button* button = quick->AddComponent<Button>();
    button->interactable = false;  // until the race starts
    button->onPointerDown.AddListener([handler] {
      if (NitrosHandler* h = handler.get()) h->PowerButtonDown();
    });
    button->onPointerUp.AddListener([handler] {
      if (NitrosHandler* h = handler.get()) h->isInTutorial ? h->PowerButtonUpTutorial() : h->PowerButtonUp();
    });
    // Pressed while it waits for the start: the press says when the powers open.
    button->onRefusedPointerDown.AddListener([handler] {
      if (NitrosHandler* h = handler.get()) h->PowerButtonDown();
    });
    powers.powerUpButton = quick;
    powers.powerWheel = button;
    powers.powerClickImage = Picture(Fill(s, "PowerClickImage", &quick->transform(), 14.0f), kPowerIconSprites[1], false);
    KeyHint(s, &quick->transform(), "SPACE", {0.5f, 0.0f}, {76.0f, 26.0f});
  }

  // The nitro button over its gauge, and the tank's fire button in its place.
  {
    GameObject* nitro = Element(s, "NitroButton", root, {1.0f, 0.0f}, {0.5f, 0.5f}, kNitroCentre, Vector2(kNitroButton));
    Image* gauge = Picture(Fill(s, "NitroGauge", &nitro->transform()), hud_sprites::NitroGauge, false);
    gauge->type = ImageType::Filled;
    gauge->fillMethod = FillMethod::Vertical;
    gauge->fillOrigin = 0;  // full from the bottom: the charge drains from the top down
    gauge->SetFillAmount(1.0f);
    powers.slider = gauge;
    GameObject* face = Fill(s, "NitroBtn", &nitro->transform(), 11.0f);
    Picture(face, kPowerIconSprites[game::KindOf(PowerType::Nitro).wheelImage], true);
    Button* button = face->AddComponent<Button>();
    button->interactable = false;  // until the race starts
    HoldBinding(button, handler, &NitrosHandler::UseNitroPowerPressed, &NitrosHandler::UseNitroPowerRelease);
    button->onRefusedPointerDown.AddListener([handler] {
      if (NitrosHandler* h = handler.get()) h->UseNitroPowerPressed();
    });
    powers.nitroButton = nitro;
    powers.nitroBtn = button;
    KeyHint(s, &nitro->transform(), "SHIFT", {0.5f, 0.0f}, {70.0f, 26.0f});

    GameObject* tank = Element(s, "TankFireButton", root, {1.0f, 0.0f}, {0.5f, 0.5f}, kNitroCentre, Vector2(kNitroButton));
    Picture(tank, hud_sprites::PowerFrame, true);
    Picture(Fill(s, "TankFireImage", &tank->transform(), 12.0f), kPowerIconSprites[game::KindOf(PowerType::TankPower).wheelImage],
            false);
    Label(Element(s, "Txt_Fire", &tank->transform(), {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -16.0f}, {90.0f, 26.0f}), Word("FIRE"), 20.0f,
          TextAnchor::MiddleCenter, kCaptionColor);
    tank->AddComponent<Button>()->onClick.AddListener([handler] {
      if (NitrosHandler* h = handler.get()) h->TankThrowFireBall();
    });
    KeyHint(s, &tank->transform(), "SHIFT", {0.5f, 0.0f}, {70.0f, 26.0f});
    tank->SetActive(false);
    powers.tankFireButton = tank;
  }

  // The reward icon, bottom centre.
  {
    GameObject* reward = Element(s, "RewardIcon", root, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 190.0f}, {100.0f, 100.0f});
    Picture(reward, hud_sprites::PowerFrame, false);
    Label(Fill(s, "Txt_Reward", &reward->transform()), "+1", 44.0f, TextAnchor::MiddleCenter, kCaptionColor);
    reward->SetActive(false);
    powers.rewardIcon = reward;
  }

  // Last of the controls, so the open wheel and what closes it lie over all of them.
  BuildWheel(s, root, powers, handler);

  // The power notice, over the wheel too: what a press says while the wheel is open shows.
  {
    GameObject* notice = Element(s, "PowerNotice", root, {0.0f, 0.0f}, {0.5f, 0.5f}, kNoticeCentre, kNoticeBox);
    auto* line = notice->AddComponent<game::PowerNotice>();
    GameObject* text = Fill(s, "Txt_PowerNotice", &notice->transform());
    line->text = Label(text, "", kNoticeSize, TextAnchor::MiddleCenter);
    text->SetActive(false);
    powers.powerNotice = line;
  }

  BuildSpeedLines(s, powers);
}

}  // namespace content
