// The power controls as built into the first track: what the scene's NitrosHandler is wired to,
// where the wheel's buttons sit and what a click or a drag on them does through the pointer, where
// the controls sit on the screen, and a picture of the HUD with the wheel open.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/HudIcons.h"
#include "content/PowerHud.h"
#include "content/Scenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/WindowedRunner.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RadialLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInputRouter.h"
#include "platform/ui/UiLayout.h"
#include "powers/NitrosHandler.h"
#include "powers/PowerNotice.h"
#include "powers/PowerUpButton.h"
#include "race/Countdown.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/UiFixture.h"

using namespace platform;
using game::NitrosHandler;
using game::PowerUpButton;
using PowerType = game::PowerPickUp::PowerType;

namespace {

using testing_support::Inside;
using testing_support::Overlap;
using testing_support::UiDriver;

constexpr float kW = 1280.0f, kH = 720.0f;

// The wheel in its order, with each kind's key.
struct WheelSlot {
  PowerType kind;
  const char* key;
};
constexpr WheelSlot kWheel[10] = {
    {PowerType::Fireball, "1"},  {PowerType::FreezeBall, "2"}, {PowerType::Nitro, "3"},      {PowerType::SlowDown, "4"},
    {PowerType::CallJW, "5"},    {PowerType::CallPolice, "6"}, {PowerType::CallBaby, "7"},   {PowerType::BullPower, "8"},
    {PowerType::HorsePower, "9"}, {PowerType::TankPower, "0"},
};

struct PowerHud : ::testing::Test {
  Engine engine;
  NitrosHandler* powers = nullptr;
  UiDriver* driver = nullptr;

  void SetUp() override {
    engine.log().SetQuiet(true);
    ASSERT_GE(content::RegisterScenes(engine), 1);
    ASSERT_TRUE(engine.LoadScene("RaceTrack1_1"));
    driver = scene().CreateObject("UiDriver")->AddComponent<UiDriver>();
    Frame();  // the set-up builds the grid; the handler loads its stock
    GameObject* o = scene().Find("NitrosHandler");
    ASSERT_NE(o, nullptr);
    powers = o->GetComponent<NitrosHandler>();
    ASSERT_NE(powers, nullptr);
  }
  Scene& scene() { return *engine.activeScene(); }
  void Frame() { engine.RunFrame(1.0 / 60.0); }
  void Pointer(Vector2 p, bool held) {
    engine.input().SetPointer(p, held);
    Frame();
  }
  // Opens the wheel the way the long press does (the panel shown, the quick button hidden) and
  // lets it wake and arrange its buttons.
  void OpenWheel() {
    powers->powerUpScroller->SetActive(true);
    powers->powerUpButton->SetActive(false);
    Frame();
  }
  GameObject* WheelButton(std::size_t i) {
    return &powers->powerUIImages[static_cast<std::size_t>(game::KindOf(kWheel[i].kind).wheelImage)]->gameObject();
  }
  Rect RectOf(const UiLayout& layout, GameObject* o) {
    auto r = layout.RectOf(*o);
    EXPECT_TRUE(r.has_value()) << o->name() << " is not laid out";
    return r.value_or(Rect{});
  }
};

bool IsBelow(const Transform* child, const Transform* ancestor) {
  for (const Transform* t = child; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

// The text of the key hint inside a control.
std::string KeyHintOf(GameObject& control) {
  for (Transform* ch : control.transform().children())
    if (ch->gameObject().name().rfind("Hint_", 0) == 0)
      if (Text* t = ch->GetChild(0)->gameObject().GetComponent<Text>()) return t->text;
  return "";
}

}  // namespace

TEST_F(PowerHud, TheHandlerIsWiredToEveryControlAndEveryWheelButtonToItsPower) {
  // The controls, and what is hidden until it is needed.
  ASSERT_TRUE(powers->powerUpButton && powers->powerUpScroller && powers->nitroButton && powers->tankFireButton &&
              powers->rewardIcon && powers->wrapEffect);
  EXPECT_TRUE(powers->powerUpButton->activeSelf());
  EXPECT_TRUE(powers->nitroButton->activeSelf());
  for (GameObject* hidden : {powers->powerUpScroller.get(), powers->tankFireButton.get(), powers->rewardIcon.get(), powers->wrapEffect.get()})
    EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
  ASSERT_TRUE(powers->powerWheel && powers->nitroBtn && powers->powerClickImage && powers->slider && powers->wheelLayout);
  EXPECT_EQ(&powers->powerWheel->gameObject(), powers->powerUpButton.get());
  EXPECT_TRUE(IsBelow(&powers->nitroBtn->transform(), &powers->nitroButton->transform()));
  EXPECT_TRUE(IsBelow(&powers->powerClickImage->transform(), &powers->powerUpButton->transform()));
  EXPECT_TRUE(IsBelow(&powers->wheelLayout->transform(), &powers->powerUpScroller->transform()));
  EXPECT_EQ(powers->slider->type, ImageType::Filled);
  EXPECT_FLOAT_EQ(powers->slider->fillAmount(), 1.0f);  // a full charge at the start
  // Buttons held and clicked reach the handler.
  for (Button* b : {powers->powerWheel.get(), powers->nitroBtn.get()}) {
    EXPECT_GE(b->onPointerDown.listenerCount(), 1u) << b->gameObject().name();
    EXPECT_GE(b->onPointerUp.listenerCount(), 1u) << b->gameObject().name();
  }
  EXPECT_GE(powers->tankFireButton->GetComponent<Button>()->onClick.listenerCount(), 1u);
  // The quick button starts with the current power's icon.
  EXPECT_EQ(powers->powerClickImage->sprite, content::kPowerIconSprites[game::KindOf(powers->currentPowerType).wheelImage]);
  // Until the race starts the quick and nitro buttons take nothing.
  EXPECT_FALSE(powers->powerWheel->interactable);
  EXPECT_FALSE(powers->nitroBtn->interactable);

  // The wheel: its buttons in order, each with its icon, count label and key.
  const auto& children = powers->wheelLayout->transform().children();
  ASSERT_EQ(children.size(), 10u);
  std::set<const Image*> icons;
  for (std::size_t i = 0; i < 10; ++i) {
    const PowerType kind = kWheel[i].kind;
    const int image = game::KindOf(kind).wheelImage;
    SCOPED_TRACE(content::kWheelButtonNames[i]);
    GameObject& button = children[i]->gameObject();
    EXPECT_EQ(button.name(), content::kWheelButtonNames[i]);
    Image* icon = powers->powerUIImages[static_cast<std::size_t>(image)].get();
    ASSERT_NE(icon, nullptr);
    icons.insert(icon);
    EXPECT_EQ(&icon->gameObject(), &button);
    EXPECT_EQ(icon->sprite, content::kPowerIconSprites[image]);
    Text* label = powers->LabelOf(kind);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(IsBelow(&label->transform(), &button.transform()));
    EXPECT_EQ(label->text, "x" + std::to_string(powers->CountOf(kind)));  // the stock loaded at start
    EXPECT_EQ(KeyHintOf(button), kWheel[i].key);
    auto* input = button.GetComponent<PowerUpButton>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->nitroHandler.get(), powers);
    EXPECT_EQ(input->callBackEvent.listenerCount(), 1u);
    ASSERT_NE(button.GetComponent<Button>(), nullptr);
  }
  EXPECT_EQ(icons.size(), 10u);
  EXPECT_EQ(KeyHintOf(*powers->powerUpButton), "SPACE");
  EXPECT_EQ(KeyHintOf(*powers->nitroButton), "SHIFT");
  EXPECT_EQ(KeyHintOf(*powers->tankFireButton), "SHIFT");

  // A kind at 0 shows "x0" with its icon greyed; a pickup brings it back.
  powers->fireballCount = 0;
  powers->RefreshCountLabels();
  EXPECT_EQ(powers->fireballCountText->text, "x0");
  EXPECT_LT(powers->powerUIImages[1]->color.r, 0.6f);
  powers->AddPower(PowerType::Fireball, 2);
  EXPECT_EQ(powers->fireballCountText->text, "x2");
  EXPECT_FLOAT_EQ(powers->powerUIImages[1]->color.r, 1.0f);
}

TEST_F(PowerHud, TheNitroAndPowerSoundsNameClipsTheGameMakes) {
  EXPECT_GT(powers->nitroExtraSpeed, 0.5f);
  struct Sound {
    const char* field;
    AudioSource* source;
    bool loops;
  };
  const Sound sounds[] = {
      {"nitrosStartSnd", powers->nitrosStartSnd.get(), false}, {"nitrosLoopSnd", powers->nitrosLoopSnd.get(), true},
      {"horseStartSnd", powers->horseStartSnd.get(), false},   {"horseLoopSnd", powers->horseLoopSnd.get(), true},
      {"bullStartSnd", powers->bullStartSnd.get(), false},     {"bullLoopSnd", powers->bullLoopSnd.get(), true},
      {"johnwickSnd", powers->johnwickSnd.get(), false},
  };
  std::set<std::string> clips;
  for (const Sound& s : sounds) {
    SCOPED_TRACE(s.field);
    ASSERT_NE(s.source, nullptr);
    ASSERT_TRUE(s.source->clip);
    const AudioClipRef made = Synth::Build(s.source->clip->name);
    ASSERT_TRUE(made) << s.source->clip->name;
    EXPECT_NEAR(s.source->clip->length, made->length, 1e-3f);  // the nitro's loop waits on its start's length
    EXPECT_EQ(s.source->loop, s.loops);
    EXPECT_FALSE(s.source->isPlaying());
    clips.insert(s.source->clip->name);
  }
  EXPECT_EQ(clips.size(), std::size(sounds));
}

TEST_F(PowerHud, WheelButtonsSitOnACircleAndEachTakesThePointer) {
  OpenWheel();
  // Wherever the wheel has been turned to (the drag moves it 8 degrees at a time, either way).
  for (float start : {90.0f, 98.0f, 117.0f, 135.0f, 180.0f, -30.0f}) {
    SCOPED_TRACE("start angle " + std::to_string(start));
    powers->wheelLayout->startAngle = start;
    powers->wheelLayout->Arrange();
    UiLayout layout;
    layout.Compute(scene(), {kW, kH});
    const Rect panel = RectOf(layout, powers->powerUpScroller.get());
    const Vector2 centre = panel.center();
    for (std::size_t i = 0; i < 10; ++i) {
      SCOPED_TRACE(content::kWheelButtonNames[i]);
      GameObject* b = WheelButton(i);
      const Rect r = RectOf(layout, b);
      const Vector2 d = r.center() - centre;
      EXPECT_NEAR(glm::length(d), powers->wheelLayout->distance, 0.5f);
      // Evenly spaced, counterclockwise from the start angle.
      const float angle = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
      EXPECT_NEAR(std::remainder(angle - (start + 36.0f * static_cast<float>(i)), 360.0f), 0.0f, 0.5f);
      EXPECT_TRUE(Inside(r, panel));
      // Nothing covers the button: the pointer on it presses it, up to its corners.
      for (Vector2 f : {Vector2(0.5f, 0.5f), Vector2(0.05f, 0.05f), Vector2(0.95f, 0.05f), Vector2(0.05f, 0.95f), Vector2(0.95f, 0.95f)})
        EXPECT_EQ(UiInputRouter::HitTest(layout, r.min + f * r.size).widget, b) << f.x << "," << f.y;
      for (std::size_t j = i + 1; j < 10; ++j) EXPECT_FALSE(Overlap(r, RectOf(layout, WheelButton(j)))) << content::kWheelButtonNames[j];
    }
  }
}

TEST_F(PowerHud, AClickOnAWheelButtonRunsItsPowerOnceAndNoOther) {
  OpenWheel();
  std::vector<int> calls(10, 0);
  for (std::size_t i = 0; i < 10; ++i)
    WheelButton(i)->GetComponent<PowerUpButton>()->callBackEvent.AddListener([&calls, i] { ++calls[i]; });
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(content::kWheelButtonNames[i]);
    const Vector2 at = RectOf(driver->layout, WheelButton(i)).center();
    Pointer(at, true);
    Pointer(at, false);
    std::vector<int> expected(10, 0);
    for (std::size_t j = 0; j <= i; ++j) expected[j] = 1;
    EXPECT_EQ(calls, expected);
  }
}

// Where a press lands while the wheel is open: inside its disc it stays open (a near miss of a
// button uses nothing), anywhere else it closes the wheel, uses nothing and sets the race's pace
// back, even over another control.
TEST_F(PowerHud, APressOutsideTheOpenWheelsDiscClosesItAndOneOnTheDiscDoesNot) {
  struct Case {
    const char* what;
    std::function<Vector2(const Rect& disc)> at;
    bool closes;
  };
  const float kPi = 3.14159265f;
  const std::vector<Case> cases = {
      {"the hub", [](const Rect& d) { return d.center(); }, false},
      {"on the ring between the fire and freeze balls",
       [kPi](const Rect& d) {
         const float a = (90.0f + 18.0f) * kPi / 180.0f;  // the first button sits at 90 degrees, the next 36 on
         return d.center() + 0.3125f * d.size.x * Vector2(std::cos(a), std::sin(a));  // 100 units out of 320
       },
       false},
      {"the corner of the disc's square", [](const Rect& d) { return d.min + 0.04f * d.size; }, true},
      {"the road ahead", [](const Rect&) { return Vector2(kW * 0.5f, kH * 0.5f); }, true},
      {"the nitro button", [this](const Rect&) { return RectOf(driver->layout, &powers->nitroBtn->gameObject()).center(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    powers->OnButtonPressed();  // the long press on the quick button
    Frame();
    ASSERT_TRUE(powers->isScrollerOn);
    ASSERT_FLOAT_EQ(engine.time().timeScale(), 0.2f);
    const Vector2 at = c.at(RectOf(driver->layout, powers->powerUpScroller.get()));
    Pointer(at, true);
    Pointer(at, false);
    EXPECT_EQ(powers->isScrollerOn, !c.closes);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), c.closes ? 1.0f : 0.2f);
    EXPECT_FALSE(powers->isNitroActive);
    for (const game::PowerKind& k : game::kPowerKindTable) EXPECT_EQ(powers->CountOf(k.type), 5) << k.name;
    powers->PauseCloseScroller();
    for (int i = 0; i < 30; ++i) Frame();  // the panel folds away
    ASSERT_FALSE(powers->wheelBackdrop->activeSelf());
  }
}

TEST_F(PowerHud, DraggingAWheelButtonTurnsByTheVerticalDirectionAndIsNoClick) {
  struct Case {
    const char* what;
    std::vector<Vector2> moves;   // pointer offsets from the press, one frame each
    std::vector<int> directions;  // the button's direction after each of those frames (0: no drag event yet)
    int clicks;
  };
  const Case cases[] = {
      {"a downward swipe", {{0, -15}, {0, -25}, {0, -40}}, {1, 1, 1}, 0},
      {"an upward swipe", {{0, 15}, {0, 30}, {0, 45}}, {-1, -1, -1}, 0},
      {"down, then back up", {{0, -15}, {0, -30}, {0, -20}}, {1, 1, -1}, 0},
      {"sideways counts as up", {{20, 0}, {40, 0}}, {-1, -1}, 0},
      {"a wobble under the drag threshold is a click", {{3, -4}, {-2, 3}}, {0, 0}, 1},
  };
  OpenWheel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* b = WheelButton(0);
    auto* input = b->GetComponent<PowerUpButton>();
    input->direction = 0;
    int clicks = 0;
    const auto id = input->callBackEvent.AddListener([&clicks] { ++clicks; });
    const Vector2 press = RectOf(driver->layout, b).center();
    Pointer(press, true);
    std::vector<int> seen;
    for (Vector2 m : c.moves) {
      Pointer(press + m, true);
      seen.push_back(input->direction);
    }
    Pointer(press + c.moves.back(), false);
    EXPECT_EQ(seen, c.directions);
    EXPECT_EQ(clicks, c.clicks);
    input->callBackEvent.RemoveListener(id);
  }
}

TEST(PowerUpButtonAlone, FindsTheScenesHandlerWhenNoneIsSet) {
  Engine engine;
  engine.log().SetQuiet(true);
  PowerUpButton* input = nullptr;
  NitrosHandler* handler = nullptr;
  engine.RegisterScene("wheel", [&](Scene& s) {
    handler = s.CreateObject("NitrosHandler")->AddComponent<NitrosHandler>();
    GameObject* b = s.CreateObject("PowerBtn");
    b->AddComponent<Button>();
    input = b->AddComponent<PowerUpButton>();
  });
  ASSERT_TRUE(engine.LoadScene("wheel"));
  engine.RunFrame(1.0 / 60.0);
  EXPECT_EQ(input->nitroHandler.get(), handler);
  // The rule itself: lower than the last drag event is +1, level or higher is -1.
  input->BeginDrag({100, 200});
  input->Drag({100, 199});
  EXPECT_EQ(input->direction, 1);
  input->Drag({100, 199});
  EXPECT_EQ(input->direction, -1);
  input->Drag({100, 250});
  EXPECT_EQ(input->direction, -1);
  EXPECT_EQ(input->beginPosition, Vector2(100, 250));
}

TEST_F(PowerHud, PowerControlsStayInsideTheScreenAndClearOfTheHud) {
  // Everything that can show at once: the open wheel (or the quick button in its place), the
  // nitro button (or the tank's), the reward icon, and the driving buttons as the mouse shows them.
  scene().Find("Canvas_MobileButtons")->GetComponent<Canvas>()->SetEnabled(true);
  powers->powerUpScroller->SetActive(true);
  powers->tankFireButton->SetActive(true);
  powers->rewardIcon->SetActive(true);
  const std::vector<const char*> hud = {"Player1Position", "Player1LapCounter", "Timer",     "Speedometer", "Countdown",
                                        "WrongWay",        "Btn_Left",          "Btn_Right", "Btn_Accelerate", "Btn_Brake",
                                        "Btn_Respawn"};
  // Controls of one group share a place and never show together.
  const std::vector<std::vector<GameObject*>> groups = {
      {powers->powerUpButton.get(), powers->powerUpScroller.get()},
      {powers->nitroButton.get(), powers->tankFireButton.get()},
      {powers->rewardIcon.get()},
  };
  const Vector2 screens[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {1280, 800}, {1920, 1200}};
  for (Vector2 size : screens) {
    SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
    UiLayout layout;
    layout.Compute(scene(), size);
    const Rect area{{0, 0}, size};
    for (std::size_t g = 0; g < groups.size(); ++g)
      for (GameObject* control : groups[g]) {
        const Rect r = RectOf(layout, control);
        EXPECT_TRUE(Inside(r, area)) << control->name();
        // Its labels and hints stay on it.
        for (const UiElement& e : layout.elements())
          if (e.object != control && IsBelow(&e.object->transform(), &control->transform())) {
            EXPECT_TRUE(Inside(e.rect, r)) << e.object->name() << " hangs off " << control->name();
          }
        for (const char* name : hud) {
          GameObject* block = scene().Find(name);
          ASSERT_NE(block, nullptr) << name;
          EXPECT_FALSE(Overlap(r, RectOf(layout, block))) << control->name() << " covers " << name;
        }
        for (std::size_t h = g + 1; h < groups.size(); ++h)
          for (GameObject* other : groups[h]) EXPECT_FALSE(Overlap(r, RectOf(layout, other))) << control->name() << " covers " << other->name();
      }
  }
}

TEST_F(PowerHud, APressOnTheWaitingPowerButtonsSaysWhenThePowersOpen) {
  ASSERT_NE(powers->powerNotice, nullptr);
  Text* line = powers->powerNotice->text.get();
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->gameObject().activeSelf());
  for (GameObject* control : {powers->powerUpButton.get(), &powers->nitroBtn->gameObject()}) {
    SCOPED_TRACE(control->name());
    powers->powerNotice->Hide();
    const Vector2 at = RectOf(driver->layout, control).center();
    Pointer(at, true);
    Pointer(at, false);
    EXPECT_TRUE(line->gameObject().activeSelf());
    EXPECT_EQ(line->text, "powers ready in 6");  // a few frames after the load
    EXPECT_FALSE(powers->isButtonPressed);
    EXPECT_FALSE(powers->isNitroActive);
    EXPECT_FALSE(powers->isScrollerOn);
  }
}

TEST_F(PowerHud, TheNoticeSitsCentredOverTheQuickButtonAndItsLongestLineFits) {
  ASSERT_NE(powers->powerNotice, nullptr);
  powers->powerNotice->Show(game::PowerBlock::Respawning);
  GameObject* notice = &powers->powerNotice->text->gameObject();
  std::string longest;
  for (game::PowerBlock why : {game::PowerBlock::NotOpenYet, game::PowerBlock::Finished, game::PowerBlock::Respawning,
                               game::PowerBlock::NoneLeft, game::PowerBlock::Running}) {
    const std::string l = game::PowerNotice::Line(why, 6);
    if (l.size() > longest.size()) longest = l;
  }
  FontSet fonts;
  ASSERT_TRUE(fonts.ok());
  // The countdown's box is far wider than its letters, and the wait for the powers shows while
  // it runs: the notice keeps clear of the letters themselves.
  const std::vector<const char*> hud = {"Player1Position", "Player1LapCounter", "Timer", "Speedometer", "WrongWay",
                                        "Btn_Left", "Btn_Right", "Btn_Accelerate", "Btn_Brake", "Btn_Respawn"};
  const Text* countdown = scene().Find("Txt_Countdown")->GetComponent<Text>();
  const game::Countdown* steps = scene().FindObjectOfType<game::Countdown>();
  ASSERT_TRUE(countdown && steps && !steps->list_Txt.empty());
  scene().Find("Canvas_MobileButtons")->GetComponent<Canvas>()->SetEnabled(true);
  // The screens the power controls are laid out for (wide screens of 21:9 are not).
  const Vector2 screens[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {1280, 800}, {1920, 1200}, {1024, 768}};
  for (Vector2 size : screens) {
    SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
    UiLayout layout;
    layout.Compute(scene(), size);
    const Rect r = RectOf(layout, notice);
    const Rect quick = RectOf(layout, powers->powerUpButton.get());
    EXPECT_NEAR(r.center().x, quick.center().x, 0.5f);
    EXPECT_GE(r.min.y, quick.max().y - 0.5f);
    EXPECT_TRUE(Inside(r, Rect{{0, 0}, size}));
    for (const char* name : hud) EXPECT_FALSE(Overlap(r, RectOf(layout, scene().Find(name)))) << "covers " << name;
    EXPECT_FALSE(Overlap(r, RectOf(layout, powers->nitroButton.get())));
    const Rect box = RectOf(layout, &countdown->gameObject());
    float widest = 0.0f;
    for (const std::string& step : steps->list_Txt)
      widest = std::max(widest, ShapeText(fonts, step, countdown->fontSize * layout.ScaleOf(countdown->gameObject())).advance);
    const Rect letters{{box.center().x - widest * 0.5f, box.min.y}, {widest, box.size.y}};
    EXPECT_FALSE(Overlap(r, letters)) << "covers the countdown's " << widest << " pixels of letters";
    // The line fits its box at the size it is drawn.
    const Text* t = notice->GetComponent<Text>();
    const float px = t->fontSize * layout.ScaleOf(*notice);
    EXPECT_LE(ShapeText(fonts, longest, px).advance, r.size.x) << longest;
    EXPECT_GE(px, 11.0f);  // as readable as the HUD's captions
  }
}

TEST(PowerHudPicture, TheHudWithTheWheelOpenDrawsEveryPowerIcon) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine;
  engine.log().SetQuiet(true);
  ASSERT_GE(content::RegisterScenes(engine), 1);
  ASSERT_TRUE(engine.LoadScene("RaceTrack1_1"));
  NitrosHandler* powers = engine.activeScene()->Find("NitrosHandler")->GetComponent<NitrosHandler>();
  powers->powerUpScroller->SetActive(true);
  powers->powerUpButton->SetActive(false);
  powers->wrapEffect->SetActive(true);  // the nitro held as the wheel opens
  engine.activeScene()->Find("Canvas_MobileButtons")->GetComponent<Canvas>()->SetEnabled(true);

  const std::filesystem::path shots = std::filesystem::path(TOYRACE_BINARY_DIR) / "tests" / "screenshots";
  std::filesystem::create_directories(shots);
  const std::string shot = (shots / "power_hud_wheel_open.png").string();
  std::filesystem::remove(shot);
  WindowedOptions o;
  o.window.width = 1280;
  o.window.height = 720;
  o.sound = false;
  o.frameTime = 1.0 / 60.0;
  o.screenshotPath = shot;
  o.screenshotFrames = 330;  // past the countdown
  Created<WindowedRunner> made = WindowedRunner::Create(engine, o);
  if (!made) GTEST_SKIP() << "no GL context: " << made.error;
  WindowedRunner& runner = *made.object;
  testing_render::KeepGlDriverLibrariesLoaded();  // the sanitizer pass's leak report names the driver
  ASSERT_EQ(content::RegisterHudIcons(runner.painter().sprites()), "");
  ASSERT_EQ(runner.Run(), 0) << runner.screenshotError();

  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(data, nullptr) << shot;
  ASSERT_EQ(w, 1280);
  // Each wheel button shows its own picture: the pixels over it differ from the dark disc
  // around it and from every other button's.
  const UiLayout& layout = runner.layout();
  const float scale = layout.ScaleOf(*powers->powerUpScroller);
  std::set<int> looks;
  for (std::size_t i = 0; i < 10; ++i) {
    const Image* icon = powers->powerUIImages[static_cast<std::size_t>(game::KindOf(kWheel[i].kind).wheelImage)].get();
    const auto r = layout.RectOf(icon->gameObject());
    ASSERT_TRUE(r.has_value());
    // The mean colour of the button's middle half, coarsely.
    long sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(r->min.y + r->size.y * 0.25f); y < static_cast<int>(r->max().y - r->size.y * 0.25f); ++y)
      for (int x = static_cast<int>(r->min.x + r->size.x * 0.25f); x < static_cast<int>(r->max().x - r->size.x * 0.25f); ++x) {
        const unsigned char* p = data + (static_cast<std::size_t>(h - 1 - y) * w + x) * 3;
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
        ++n;
      }
    ASSERT_GT(n, 0);
    looks.insert(static_cast<int>(sum[0] / n / 24) << 16 | static_cast<int>(sum[1] / n / 24) << 8 | static_cast<int>(sum[2] / n / 24));
  }
  stbi_image_free(data);
  EXPECT_GE(looks.size(), 8u) << "the wheel's icons look alike";
  EXPECT_GT(scale, 0.9f);
  std::printf("power HUD screenshot: %s\n", shot.c_str());
}
