#pragma once
// ChestScreen: the hub's chest screen ("Canvas_Chests", game::TreasureMenu), over the main screen
// (which stays behind its scrim), and its button "Chests_Button" in slot 0 of the main screen's
// extras column.
//
//   Chests_Panel         the title, the four slots "Chest_Slot_1" ... "Chest_Slot_4" (ChestData:
//                        the chest's number, its picture, its gold, diamonds, power and cars, a
//                        line each, "Open Now" and the Open button "Chest_Slot_<k>_Open"; the
//                        payment choices of a chest not yet ready, "Chest_Slot_<k>_Options",
//                        hidden), the note "Chests_Empty" when none is stored, and Back
//   ChestReward          the hub's reward screen (TreasureHandler, not in a level: steps 4-7 of
//                        the chest opened, "ChestReward_Continue" moves on; after the last step
//                        the chest screen closes)
//   Canvas_ChestBonus    the bonus card of a slot's bonus choice, inside the chest screen (it
//                        closes with it)
// The slots come first in tree order, so the first chest's Open has the focus as the screen
// opens (Back when there is none); Escape closes the screen (MainMenuHandler::Back).
//
// The daily calendar (DailyRewardScreen.h), which puts its chests into the same list, is built
// beside it.
#include "content/DailyRewardScreen.h"
#include "platform/core/Scene.h"
#include "platform/ui/Tweens.h"

namespace game {
class MainMenuHandler;
}

namespace content {

void BuildChestScreen(platform::Scene& scene, game::MainMenuHandler* hub, platform::Tweens* tweens);

}  // namespace content
