#pragma once
// RaceSound: the race's own sounds, built into a track scene beside the cars' motor, skid and
// impact sources (which come with the car templates) and the countdown's beeps (on the race
// manager's object).
//
//   "NitrosHandler"        the race music: a loop of the synthesised "music_race" on the mixer's
//                          Music group, started with the scene; the lap counter lowers it at the
//                          player's finish; the powers' sounds: the nitro's rising whoosh
//                          "nitro_start" and roaring loop "nitro_loop", the horse's neigh and
//                          gallop ("horse_start", "horse_loop"), the bull's bellow and stamping
//                          ("bull_start", "bull_loop") and the agent's car's arrival
//                          ("johnwick"); and the nitro's boost (nitroExtraSpeed).
//   "MainMenuController"   the win and lose jingles ("win", "lose"), played by the lap counter
//                          when the player crosses the line after the last lap.
//
// The sources only hold play state: headless runs, a missing sound device or --no-sound leave
// them unheard and change nothing else.
#include "platform/core/Scene.h"

namespace content {

void BuildRaceSound(platform::Scene& scene);

}  // namespace content
