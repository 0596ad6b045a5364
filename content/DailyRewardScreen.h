#pragma once
// DailyRewardScreen: the hub's daily reward calendar ("Canvas_DailyReward", over the hub's main
// screen and under the pop-ups that a later moment of the hub's start may bring), and the "DailyReward" object whose game::DailyReward checks, two seconds after the hub
// starts, whether a day's reward is due.
//
//   Daily_Panel          the title; the seven day tiles "Daily_Day_1" ... "Daily_Day_7"
//                        (DailyRewardInfo: the day, its reward's picture and a short caption, the
//                        claimed mark "Daily_Day_<d>_Claimed" and the next mark
//                        "Daily_Day_<d>_Next"); the announcement "Daily_Announcement" with the
//                        reward's picture and its text as it stands; and "Daily_Close", which has
//                        the focus while the calendar shows
// The seven rewards are the table below (DailyRewardDays).
#include <vector>

#include "platform/core/Scene.h"
#include "progression/DailyReward.h"

namespace content {

// The calendar's rewards, day 1 to day 7.
const std::vector<game::DailyRewardDay>& DailyRewardDays();

void BuildDailyRewardScreen(platform::Scene& scene);

}  // namespace content
