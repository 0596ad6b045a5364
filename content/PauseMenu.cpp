#include "content/PauseMenu.h"

#include "content/MenuKit.h"
#include "content/SettingsScreen.h"
#include "powers/NitrosHandler.h"
#include "shell/PauseHandler.h"
#include "shell/SettingHandler.h"

using namespace platform;

namespace content {

namespace {

// Canvas units (1280 x 720 reference).
const Vector2 kPanelSize{420.0f, 480.0f};     // room for the title and four buttons with air between
const Vector2 kButtonSize{300.0f, 64.0f};     // a comfortable pointer target, captions at 26
constexpr float kButtonStep = 84.0f;          // 64 high with 20 between
constexpr float kFirstButtonY = 80.0f;        // the column sits a little below the panel's middle
constexpr float kTitleSize = 44.0f;           // the panel's one word, the biggest text on it
constexpr int kSortingOrder = 10;             // over the HUD (0), the driving buttons (1) and the wheel (2)
constexpr int kSettingsOrder = 11;            // the settings screen, over the pause menu it opens from

}  // namespace

game::PauseHandler* BuildPauseMenu(Scene& s) {
  GameObject* handlerObj = s.CreateObject("PauseHandler");
  auto* handler = handlerObj->AddComponent<game::PauseHandler>();
  if (GameObject* powers = s.Find("NitrosHandler")) handler->nitrosHandler = powers->GetComponent<game::NitrosHandler>();

  GameObject* root = menu::Screen(s, "Canvas_Pause", kSortingOrder);
  menu::Box(menu::Fill(s, "Pause_Scrim", &root->transform()), menu::kScrim);
  GameObject* panel = menu::Panel(s, "Pause_Panel", &root->transform(), Vector2(0.5f), Vector2(0.0f), kPanelSize);
  GameObject* title = menu::Element(s, "Pause_Title", &panel->transform(), Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                                    Vector2(0.0f, -24.0f), Vector2(kPanelSize.x - 40.0f, 60.0f));
  menu::Label(title, menu::Word("PAUSED"), kTitleSize, TextAnchor::MiddleCenter, menu::kTitle);

  const Ref<game::PauseHandler> h(handler);
  struct Choice {
    const char* name;
    std::string caption;
    Vector4 colour;
    void (game::PauseHandler::*action)();
  };
  const Choice choices[] = {
      {"Pause_Resume", menu::Word("Resume"), menu::kGo, &game::PauseHandler::PauseGame},
      {"Pause_Restart", menu::Word("Restart"), menu::kBlue, &game::PauseHandler::RestartLevel},
      {"Pause_Settings", menu::Word("Settings"), menu::kBlue, &game::PauseHandler::ShowSettings},
      {"Pause_Home", menu::Word("Home"), menu::kRed, &game::PauseHandler::EndGame},
  };
  float y = kFirstButtonY;
  for (const Choice& c : choices) {
    Button* b = menu::MakeButton(s, c.name, &panel->transform(), Vector2(0.5f), Vector2(0.0f, y), kButtonSize,
                                 c.caption, c.colour);
    b->onClick.AddListener([h, action = c.action] {
      if (game::PauseHandler* p = h.get()) (p->*action)();
    });
    if (!handler->resumeButton) handler->resumeButton = &b->gameObject();
    y -= kButtonStep;
  }

  handler->pauseMenu = root;
  root->SetActive(false);
  handler->settingCanvas = &BuildSettingsScreen(s, kSettingsOrder, [h] {
                              if (game::PauseHandler* p = h.get()) p->ShowSettings();
                            })->gameObject();
  return handler;
}

}  // namespace content
