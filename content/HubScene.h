#pragma once
// HubScene: the main menu hub, scene "MainMenu".
//
//   "Hub_Room"          a furnished corner of the children's room (SceneEnvironment, floor, rug,
//                       walls with a window, a shelf with toys, a floor lamp, blocks and a ball)
//   "Turntable"         a slowly turning disc with the player's car ("SelectedCar") on it
//   "Main Camera"       tagged "CameraMainMenu", framing the car
//   "EventSystem"       the selection the arrows, Enter, Escape and a pad move (module enabled)
//   "SoundManager"      the hub's shared sound sources and its music
//   "MainMenuHandler"   the hub's controller, with the Tweens the screens come in with
//   "Canvas_Main"       the main screen: title, rank badge, skill bar, balances, chest badge,
//                       Play / Levels / Quit
//   "Canvas_LevelSelect" the level map: 24 level buttons on a horizontal scroll view grouped by
//                       room, and the level's information panel with its error pop-up
//   "Canvas_Exit"       the quit confirmation
//   "Canvas_Fader"      the one-second cover laid over screen changes
// Screens that are not built yet (garage, powers, shop, chests, lucky wheel, settings) have no
// buttons: the hub shows nothing that does nothing.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace content {

// Turns its object about the vertical axis (presentation: the showroom's turntable).
class Turntable : public platform::Component {
 public:
  float degreesPerSecond = 12.0f;  // one turn in half a minute: the car shows every side, calmly

 protected:
  void Update() override;
};

// Builds the hub into `scene`.
void BuildHubScene(platform::Scene& scene);
// Registers the scene "MainMenu" with the engine: the hub and its shell parts (HubShell).
void RegisterHubScene(platform::Engine& engine);

}  // namespace content
