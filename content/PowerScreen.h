#pragma once
// PowerScreen: the hub's power screen ("Canvas_Powers", game::PowerUpMenu) and its pop-ups.
//
//   Canvas_Powers      the header, Back, the gold balance, the two tabs ("Attack": the fire
//                      ball, the freeze ball, the nitro and the slow-down storm; "Summon": the
//                      bull, the horse and the tank) with their highlight marks, one tile per
//                      power (name, type, picture, Info, units "x5", time "3s", the progress bar
//                      with "20" and "20/100", Buy and Upgrade with their prices or "Max", the
//                      refusal line and the buy and upgrade flashes), the free-power button with
//                      the line of grants left, and over them all the free grant's announcement
//                      ("PowerReward_Frame": the power's picture and name)
//   Canvas_PowerInfo   the information panel (game::PowerUpPopup) with the demonstration stage
//                      (PowerDemo.h)
//   Canvas_FreePower   the free-power offer: Take or No Thanks
//   Canvas_PowerBonus  the bonus card Take shows
//   PowerUpMenu        the menu itself, on an object of its own that is active from the hub's
//                      start, so the free-power check runs as the hub starts
// The tiles are named "Power_<k>_..." by their index k in game::PowerUpMenu::powerInfos; the
// main screen's button is "Powers_Button", slot 1 of the extras column.
#include "platform/core/Scene.h"
#include "platform/ui/Tweens.h"

namespace game {
class MainMenuHandler;
}

namespace content {

// Builds the power screen into the hub, sets the hub's `powerCanvas` and `powerUpMenu` and puts
// the screen's button on the main screen.
void BuildPowerScreen(platform::Scene& scene, game::MainMenuHandler* hub, platform::Tweens* tweens);

}  // namespace content
