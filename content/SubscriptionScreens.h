#pragma once
// SubscriptionScreens: the hub's two passes (progression/SubscriptionHandler.h), the car pass and
// the diamond pass, each with its calendar, its error pop-up and its button on the main screen.
//
//   CarsSubscriptionHandler, GemsSubscriptionHandler   the passes
//   Canvas_CarPass, Canvas_GemPass        the calendars over every screen of the hub: the pass's
//                                         name and what it gives, 15 day tiles in three rows of
//                                         five ("CarPass_Day_<n>": "Day n", the day's car or
//                                         "+120", "Claim"), the status line, the close button
//   Canvas_CarPassError, Canvas_GemPassError   the pop-up of a pass that waits for world time
//   CarPass_Button, GemPass_Button        the passes' buttons in the main screen's extras
//                                         column (slots 4 and 5); each opens its calendar 3 s
//                                         later (SubscriptionHandler::DelayOpen)
//
// A day tile: its "Day n" line on top; mainCanvas (the day's reward and the "Claim" band, whose
// green highlight is activeCanvas) under it, hidden 2 s after the day is cleared; clearedCanvas,
// the "Done" veil, over both.
#include "platform/core/Scene.h"
#include "platform/ui/Tweens.h"

namespace game {
class MainMenuHandler;
}

namespace content {

void BuildSubscriptionScreens(platform::Scene& scene, game::MainMenuHandler* hub, platform::Tweens* tweens);

}  // namespace content
