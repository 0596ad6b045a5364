#pragma once
// ResultScreen: the screens a race ends with, built into every track scene.
//
//   "Canvas_Result"       the result board (WinningRewardHandler): the title, three star places
//                         (an unlit star in each until it lights), the skill bar with the level
//                         and points, the five reward items of a win (gold, skill points, the
//                         level unlocked, the chest, diamonds) or the "no reward" line, and a
//                         row of buttons: Claim, Claim x2 (after the bonus card) and Restart for
//                         a win; Restart and Back to the hub otherwise.
//   "Canvas_Reward"       the reward screen (TreasureHandler): the step's picture and text and a
//                         Continue button; at the chest, Open with the bonus card, Open for 20
//                         diamonds, and Keep for later; the direct Open when the chest cannot be
//                         kept.
//   "Canvas_BonusCard"    the bonus card (BonusCard), shared by the doubled claim and the chest.
//   "MainMenuController"  (built with the race's sounds) learns the result board as its
//                         result canvas.
// Each row selects its first button when it shows and switches the keyboard and the pad onto
// the menus (arrows, Enter; Escape closes the card, keeps the chest or goes back to the hub).
#include "content/TrackData.h"
#include "platform/core/Scene.h"

namespace content {

void BuildResultScreen(platform::Scene& scene, const TrackData& track);

}  // namespace content
