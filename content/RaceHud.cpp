#include "content/RaceHud.h"

#include <string>

#include "content/HudIcons.h"
#include "content/HudParts.h"
#include "content/ColourSafeLook.h"
#include "content/Layers.h"
#include "content/MenuKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/ExtraTextGetter.h"
#include "race/KMH.h"
#include "race/MobileButtons.h"
#include "race/ShowOnPointer.h"
#include "saves/Accessibility.h"

using namespace platform;

namespace content {

namespace {

using hud::Element;
using hud::Inset;
using hud::kCaptionColor;
using hud::kMargin;
using hud::Label;
using menu::Word;
using hud::ScreenCanvas;

// A panel with a caption at its top and the value below: the value's text is the block's first
// text in tree order, which is the one the race manager writes.
Text* Block(Scene& s, GameObject* block, const std::string& valueName, const std::string& caption, TextAnchor side) {
  auto* panel = block->AddComponent<Image>();
  panel->sprite = block->GetComponent<RectTransform>()->sizeDelta.x > 240.0f ? hud_sprites::WidePanel : hud_sprites::Panel;
  panel->color = Vector4(1.0f);
  panel->raycastTarget = false;
  const bool right = side == TextAnchor::MiddleRight;
  Text* value = Label(Inset(s, valueName, &block->transform(), {0.0f, 0.0f}, {1.0f, 0.7f}, {18.0f, 4.0f}), "", 46.0f,
                      right ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
  Label(Inset(s, valueName + "_Caption", &block->transform(), {0.0f, 0.62f}, {1.0f, 1.0f}, {18.0f, 2.0f}), caption, 18.0f,
        right ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft, kCaptionColor);
  return value;
}

}  // namespace

RaceHud BuildRaceHud(Scene& s) {
  RaceHud hud;
  hud.canvas = s.CreateObject("Canvas_HUD");
  hud.canvas->SetLayer(layers::UI);
  ScreenCanvas(hud.canvas, 0);
  Transform* root = &hud.canvas->transform();

  // Position and lap, top left.
  hud.positionBlock = Element(s, "Player1Position", root, {0.0f, 1.0f}, {0.0f, 1.0f}, {kMargin, -kMargin}, {230.0f, 84.0f});
  hud.position = Block(s, hud.positionBlock, "Txt_P1", Word("POSITION"), TextAnchor::MiddleLeft);
  hud.lapBlock = Element(s, "Player1LapCounter", root, {0.0f, 1.0f}, {0.0f, 1.0f}, {kMargin, -kMargin - 96.0f}, {230.0f, 84.0f});
  hud.lap = Block(s, hud.lapBlock, "Txt_P1_Lap", Word("LAP"), TextAnchor::MiddleLeft);

  // The race clock, top right.
  GameObject* timer = Element(s, "Timer", root, {1.0f, 1.0f}, {1.0f, 1.0f}, {-kMargin, -kMargin}, {260.0f, 84.0f});
  hud.timer = Block(s, timer, "Txt_Timer", Word("TIME"), TextAnchor::MiddleRight);
  hud.timer->text = "00:000";  // the clock's own format at 0 s, until it starts
  // The race screen's texts, for whoever writes into them (one player: no second player's texts).
  auto* texts = hud.canvas->AddComponent<game::ExtraTextGetter>();
  texts->player1Position = hud.position;
  texts->lapPlayer1 = hud.lap;
  texts->timer = hud.timer;

  // The countdown, big in the centre.
  GameObject* countdown = Element(s, "Countdown", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, {520.0f, 220.0f});
  hud.countdown = Label(Inset(s, "Txt_Countdown", &countdown->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}), "", 170.0f,
                        TextAnchor::MiddleCenter, {1.0f, 0.9f, 0.3f, 1.0f});
  hud.countdown->shadowOffset = Vector2(6.0f, -6.0f);

  // The wrong-way sign: the first child of the object tagged "Wrong", hidden until needed.
  {
    GameObject* wrong = Element(s, "WrongWay", root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -140.0f}, {560.0f, 96.0f});
    wrong->SetTag("Wrong");
    GameObject* sign = Inset(s, "WrongWaySign", &wrong->transform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    // With the colour-safe palette: a yellow frame round a plain vermillion plate, which reads as
    // a warning whatever the player's colour vision.
    GameObject* frame = Inset(s, "WrongWayFrame", &sign->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {-6.0f, -6.0f});
    frame->AddComponent<Image>()->color = game::safe_colours::kYellow;
    frame->GetComponent<Image>()->raycastTarget = false;
    GameObject* plateObj = Inset(s, "WrongWayPlate", &sign->transform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* plate = plateObj->AddComponent<Image>();
    plate->sprite = hud_sprites::WrongWay;
    plate->raycastTarget = false;
    Label(Inset(s, "Txt_WrongWay", &sign->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}), Word("WRONG WAY"), 56.0f, TextAnchor::MiddleCenter);
    auto* look = sign->AddComponent<ColourSafeLook>();
    look->images.push_back({plate, plate->color, game::safe_colours::kVermillion, plate->sprite, ""});
    look->marks.emplace_back(frame);
    sign->SetActive(false);
  }

  // The speedometer, bottom right.
  {
    GameObject* meter = Element(s, "Speedometer", root, {1.0f, 0.0f}, {1.0f, 0.0f}, {-kMargin, kMargin}, {260.0f, 84.0f});
    auto* panel = meter->AddComponent<Image>();
    panel->sprite = hud_sprites::WidePanel;
    panel->raycastTarget = false;
    hud.speed = Label(Inset(s, "Txt_KMH", &meter->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {18.0f, 4.0f}), "KMH: 0", 40.0f,
                      TextAnchor::MiddleRight);
    // The reverse mark, an amber "R" at the panel's left, clear of a three-digit reading ("KMH: 220"
    // begins 62 units from the panel's left edge, the R ends at 43); hidden until the car reverses.
    hud.reverse = Element(s, "Txt_Reverse", &meter->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {18.0f, 0.0f}, {40.0f, 76.0f});
    Label(hud.reverse, "R", 40.0f, TextAnchor::MiddleLeft, kCaptionColor);
    hud.reverse->SetActive(false);
    auto* kmh = meter->AddComponent<game::KMH>();
    kmh->txtP1 = hud.speed;
    kmh->reverseMark = hud.reverse;
  }

  // The on-screen driving buttons, on their own canvas above the HUD.
  {
    hud.mobileButtons = s.CreateObject("Canvas_MobileButtons");
    hud.mobileButtons->SetLayer(layers::UI);
    ScreenCanvas(hud.mobileButtons, 1);
    hud.mobileButtons->AddComponent<game::InitMobileInputs>();
    hud.mobileButtons->AddComponent<game::ShowOnPointer>();
    struct Role {
      const char* name;
      const char* sprite;
      Vector2 anchor;
      Vector2 position;  // of the button's centre from the anchor, canvas units
      float size;
      bool left, right, accelerate, brake, respawn;
    };
    const float b = 150.0f;  // button size: a thumb's width on a phone, an easy target for a mouse
    const Role roles[] = {
        {"Btn_Left", hud_sprites::Left, {0.0f, 0.0f}, {kMargin + b * 0.5f, kMargin + b * 0.5f}, b, true, false, false, false, false},
        {"Btn_Right", hud_sprites::Right, {0.0f, 0.0f}, {kMargin + b * 1.5f + 20.0f, kMargin + b * 0.5f}, b, false, true, false, false, false},
        {"Btn_Accelerate", hud_sprites::Accelerate, {1.0f, 0.0f}, {-kMargin - b * 0.5f, 130.0f + b * 0.5f}, b, false, false, true, false, false},
        {"Btn_Brake", hud_sprites::Brake, {1.0f, 0.0f}, {-kMargin - b * 1.5f - 20.0f, 130.0f + b * 0.5f}, b, false, false, false, true, false},
        {"Btn_Respawn", hud_sprites::Respawn, {1.0f, 0.0f}, {-kMargin - 55.0f, 130.0f + b + 20.0f + 55.0f}, 110.0f, false, false, false, false, true},
    };
    for (const Role& r : roles) {
      GameObject* o = Element(s, r.name, &hud.mobileButtons->transform(), r.anchor, {0.5f, 0.5f}, r.position, {r.size, r.size});
      auto* image = o->AddComponent<Image>();
      image->sprite = r.sprite;
      image->preserveAspect = true;
      o->AddComponent<Button>();
      auto* mb = o->AddComponent<game::MobileButtons>();
      mb->btn_Left = r.left;
      mb->btn_Right = r.right;
      mb->btn_Accelerate = r.accelerate;
      mb->btn_Break = r.brake;
      mb->btn_Respawn = r.respawn;
    }
  }
  return hud;
}

}  // namespace content
