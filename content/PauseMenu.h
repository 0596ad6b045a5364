#pragma once
// PauseMenu: the race's pause menu, built into every track scene.
//
//   Canvas_Pause    hidden until the race pauses; over everything of the race (sorting order
//                   10, under only the scene fader): a dimmed screen that takes every press
//                   meant for the race below, and in its middle a framed panel "PAUSED" with
//                   four buttons, Resume ("Pause_Resume", selected when the menu shows),
//                   Restart ("Pause_Restart", the same track again), Settings
//                   ("Pause_Settings") and Home ("Pause_Home", back to the hub).
//   Canvas_Settings the settings screen (SettingsScreen.h), over the pause menu: Settings and its
//                   Back button show and hide it (PauseHandler::ShowSettings); resuming hides it.
//   PauseHandler    the pause itself (game::PauseHandler): the keys, the time scale, the
//                   application going to the background; the buttons call its PauseGame,
//                   RestartLevel and EndGame.
//
// The handler is given the scene's power controls ("NitrosHandler") so that pausing closes an
// open power wheel.
#include "platform/core/Scene.h"

namespace game {
class PauseHandler;
}

namespace content {

// Adds the pause menu and its handler to a race scene (once, after the power controls exist).
game::PauseHandler* BuildPauseMenu(platform::Scene& s);

}  // namespace content
