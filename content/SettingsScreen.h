#pragma once
// SettingsScreen: the settings screen, one build for the hub and the race's pause menu.
//
//   "Canvas_Settings"       the screen (hidden), over the screens it opens from; SafeAreaScaler on it
//   "Settings_SafeArea"     the safe area (SafeArea), with the dimmed scene and the panel in it
//   "Settings_Panel"        the framed panel, rows from the top:
//     Language              "Settings_Language": the selected language's badge (its colours and
//                           its own name, one badge per language, "Settings_Flag_<code>"); a
//                           press goes on to the next language
//     Music, Sound          "Settings_Music", "Settings_SFX": sliders from -80 dB (silent) to 0,
//                           each after a speaker that greys out when muted
//     Graphics              "Settings_Quality_1" to "_3": High, Medium, Low, the chosen one marked
//     Notifications         "Settings_Notification": a switch (green on, grey off)
//     the links             "Settings_RateUs", "Settings_Privacy", "Settings_Support",
//                           "Settings_Share", "Settings_Credits"
//     Controls, More Settings, Back
//                           "Settings_Controls" opens the controls page, "Settings_More" the
//                           second page; "Settings_Back" closes the screen the way it was opened
//   "Settings_MorePanel"    the second page over the panel: "Settings_TextSize",
//                           "Settings_ColourSafe", "Settings_ReducedMotion",
//                           "Settings_AutoAccelerate", "Settings_WindowSize",
//                           "Settings_FullScreen", each showing its choice, and
//                           "Settings_More_Back"
//   "Settings_ControlsPanel" the controls page (game::KeyRebinding): player 1's keyboard keys
//                           ("Settings_Bind_Desktop_<action>") and pad buttons
//                           ("Settings_Bind_Pad_<action>"), "Settings_Controls_Reset",
//                           "Settings_Controls_Back", and the question "Settings_Controls_Ask"
//                           with "Settings_Controls_Yes" and "_No"
//   "Settings_CreditsPanel" the credits, over the panel (Credits shows and hides it)
// The controls are the game's SettingHandler (shell/SettingHandler.h), on the screen's root.
#include <functional>

#include "platform/core/Scene.h"

namespace game {
class SettingHandler;
}

namespace content {

// Builds the settings screen at `sortingOrder`; `back` closes it (Back and Escape's way out).
// Returns the handler; its object is the screen's root, hidden.
game::SettingHandler* BuildSettingsScreen(platform::Scene& s, int sortingOrder, std::function<void()> back);

}  // namespace content
