// A pad through SDL's own game controller layer, with no window and no device: SDL's virtual
// joystick, declared as a game controller, so SDL maps it as it maps a real pad. Its events go
// through SdlInput into the engine's Input, and the menus run headless (HeadlessUi) as in the
// window: the d-pad moves the focus, A presses, B goes back; Start and the right trigger read as
// the race's pad bindings name them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game controller system: " << SDL_GetError();
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;  // buttons and axes in SDL's game controller order
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Toy Race test pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device_, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device_)) << "SDL maps the virtual pad as a game controller";
    joystick_ = SDL_JoystickOpen(device_);  // to set its buttons and axes
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();

    engine_.RegisterScene("Pause Menu", [this](Scene& s) {
      GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
      canvas->AddComponent<UiBack>()->onBack.AddListener([this] { calls_.push_back("back"); });
      for (const auto& [name, y] : {std::pair<const char*, float>{"Resume", 400}, {"Quit", 300}}) {
        GameObject* o = s.CreateObject(name, &canvas->transform());
        RectTransform* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {540, y};
        rt->sizeDelta = {200, 60};
        o->AddComponent<Image>();
        const std::string n = name;
        o->AddComponent<Button>()->onClick.AddListener([this, n] { calls_.push_back(n + " click"); });
      }
      GameObject* es = s.CreateObject("EventSystem");
      events_ = es->AddComponent<EventSystem>();
      es->AddComponent<StandaloneInputModule>();
    });
    HeadlessUi::Install(engine_);
    engine_.LoadScene("Pause Menu");
    pad_ = std::make_unique<SdlInput>(engine_.input());
    Frame();  // the pad's arrival: SdlInput opens it and gives it slot 1
    ASSERT_EQ(pad_->padCount(), 1);
  }
  void TearDown() override {
    pad_.reset();
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  // SDL's events of the moment into SdlInput, then one engine frame.
  void Frame() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pad_->Handle(e, 720);
    engine_.RunFrame(1.0 / 60.0);
  }
  void Press(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joystick_, b, 1);
    Frame();
    SDL_JoystickSetVirtualButton(joystick_, b, 0);
    Frame();
  }
  GameObject* selected() const { return events_->currentSelectedGameObject().get(); }
  GameObject* Find(const char* name) const { return engine_.activeScene()->Find(name); }

  Engine engine_;
  std::unique_ptr<SdlInput> pad_;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  EventSystem* events_ = nullptr;
  std::vector<std::string> calls_;
};

}  // namespace

TEST_F(VirtualPad, DpadMovesTheFocusAPressesBGoesBackAndStartIsThePauseButton) {
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(selected(), Find("Resume")) << "the first push focuses the menu's first button";
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(selected(), Find("Quit"));
  Press(SDL_CONTROLLER_BUTTON_A);
  Press(SDL_CONTROLLER_BUTTON_B);
  Press(SDL_CONTROLLER_BUTTON_X);  // neither A nor B
  EXPECT_EQ(calls_, (std::vector<std::string>{"Quit click", "back"}));

  // The race's pause binding for pad 1 ("PP_1_Pad_Pause") names Joystick1Button9.
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_START, 1);
  Frame();
  EXPECT_TRUE(engine_.input().GetButtonDown("Joystick1Button9"));
  EXPECT_FALSE(engine_.input().GetButton("Submit")) << "Start is no Submit";
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_START, 0);
  Frame();
  EXPECT_TRUE(engine_.input().GetButtonUp("Joystick1Button9"));
}

TEST_F(VirtualPad, TheRightTriggerIsTheRacesAccelerateAxisAndTheStickMovesTheFocus) {
  Input& in = engine_.input();
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Frame();
  EXPECT_EQ(in.GetAxisRaw("Joystick1Axis6"), 1.0f) << "fully down reads exactly 1, the race's accelerate";
  EXPECT_EQ(in.GetAxisRaw("Joystick1Axis5"), 0.0f);
  // The virtual stick's raw range is the whole -32768..32767, which SDL's trigger mapping reads
  // as 0..1: let go is its lowest value.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  Frame();
  EXPECT_EQ(in.GetAxisRaw("Joystick1Axis6"), 0.0f);

  // The left stick pushed down (SDL's y grows downward) moves the focus like the d-pad.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, 30000);
  Frame();
  EXPECT_EQ(selected(), Find("Resume"));
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.0f) << "the stick leaves the keyboard's driving axis alone";
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, 0);
  Frame();
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, 30000);
  Frame();
  EXPECT_EQ(selected(), Find("Quit"));
}
