/*
 * Builds the hub objects that sit outside the menus: a hidden no-connection panel, the time-trial
 * tables and the language components. BuildHubShell makes the panel first, because the
 * NoNetworkHandler on "HubShell" is handed that panel as its failedCanvas. After that it adds
 * components and fills in their data; apart from the OK button's listener, what happens later is
 * up to those components.
 */
#include "content/HubShell.h"

#include "content/MenuKit.h"
#include "platform/ui/Button.h"
#include "saves/LocalizationManager.h"
#include "shell/LocalizeStringCustom.h"
#include "shell/MainMenu.h"
#include "shell/MainMenuInit.h"
#include "shell/NoNetworkHandler.h"
#include "shell/objRef_MainMenu.h"

using namespace platform;

namespace content {

void BuildHubShell(Scene& s) {
  // The no-connection panel, over every hub screen but under the fader.
  GameObject* canvas = menu::Screen(s, "Canvas_NoNetwork", 50);
  GameObject* panel = menu::Fill(s, "NoNetwork_Panel", &canvas->transform());
  menu::Box(panel, menu::kScrim);
  GameObject* box = menu::Panel(s, "NoNetwork_Box", &panel->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 300.0f});
  menu::Label(menu::Element(s, "NoNetwork_Title", &box->transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {560.0f, 60.0f}),
              menu::Word("No connection"), 40.0f, TextAnchor::MiddleCenter, menu::kTitle);
  menu::Label(menu::Element(s, "NoNetwork_Info", &box->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 10.0f}, {560.0f, 80.0f}),
              menu::Sentence("The game plays on offline; what needs the network waits for it."), 22.0f, TextAnchor::MiddleCenter, menu::kText);
  Button* ok = menu::MakeButton(s, "NoNetwork_OK", &box->transform(), {0.5f, 0.0f}, {0.0f, 56.0f}, {220.0f, 64.0f}, menu::Word("OK"), menu::kGo);
  // The click listener keeps a Ref and looks it up at each click, so OK does nothing once the
  // panel is gone.
  const Ref<GameObject> panelRef = panel;
  ok->onClick.AddListener([panelRef] {
    if (GameObject* p = panelRef.get()) p->SetActive(false);
  });
  // Hidden from the start. The handler lives on "HubShell", a separate object, so hiding the panel
  // does not switch it off too.
  panel->SetActive(false);
  GameObject* shell = s.CreateObject("HubShell");
  shell->AddComponent<game::NoNetworkHandler>()->failedCanvas = panel;

  // The racing core's time-trial tables, one per room, with an empty default leaderboard.
  auto* tables = shell->AddComponent<game::MainMenu>();
  // The lists run in parallel: index 1 is "Kitchen", scene "RaceTrack2_1_TimeTrial", locked. A new
  // room needs an entry in each, and a larger LeadName size below.
  tables->TableName = {"Living room", "Kitchen", "Bedroom", "Attic"};
  tables->SceneName = {"RaceTrack1_2_TimeTrial", "RaceTrack2_1_TimeTrial", "RaceTrack3_2_TimeTrial", "RaceTrack4_2_TimeTrial"};
  tables->UnlockOrLock = {true, false, false, false};
  tables->LeadName.resize(4);
  shell->AddComponent<game::MainMenuInit>();
  shell->AddComponent<game::objRef_MainMenu>();
  // The language's start: the saved language, selected as the hub opens.
  GameObject* languages = s.CreateObject("LocalizationManager");
  languages->AddComponent<game::LocalizationManager>();
  languages->AddComponent<game::LocalizeStringCustom>();
}

}  // namespace content
