#pragma once
// RaceHud: the race's heads-up display, built into a track scene.
//
// Two screen canvases laid out against a landscape reference of 1280 x 720 canvas units, scaled to
// the window (width and height blended evenly) inside the safe area:
//
//   Canvas_HUD                 top left: the position block ("Player1Position", text "Txt_P1",
//                              "n/4") and under it the lap block ("Player1LapCounter", text
//                              "Txt_P1_Lap", "1/3"), each a dark panel with a small caption;
//                              top right: the race clock ("Timer", text "Txt_Timer");
//                              centre: the countdown ("Countdown", text "Txt_Countdown") in big
//                              letters, and above it the wrong-way sign (object tagged "Wrong",
//                              its first child the red sign, hidden until the car shows it);
//                              bottom right: the speedometer ("Speedometer", text "Txt_KMH",
//                              driven by KMH), with the reverse mark "Txt_Reverse" (an "R" at
//                              its left, shown while the player's car moves backward).
//   Canvas_MobileButtons       the five on-screen driving buttons (left and right at the bottom
//                              left; accelerate, brake and respawn at the right, above the
//                              speedometer), round icons drawn by HudIcons and tinted by the
//                              painter as the pointer hovers and presses. The canvas stays off
//                              until the mouse is used (ShowOnPointer): keyboard and pad players
//                              see the road, not buttons they have no use for.
//
// Every text is near-white over a dark drop shadow, so it stays readable over a bright floor.
// The object names are the ones the race code looks up; the builder of the track wires the
// returned objects into the race manager and the lap counter.
#include "platform/core/Scene.h"

namespace platform {
class Text;
}

namespace content {

struct RaceHud {
  platform::GameObject* canvas = nullptr;          // "Canvas_HUD"
  platform::GameObject* positionBlock = nullptr;   // "Player1Position"
  platform::Text* position = nullptr;              // "Txt_P1"
  platform::GameObject* lapBlock = nullptr;        // "Player1LapCounter"
  platform::Text* lap = nullptr;                   // "Txt_P1_Lap"
  platform::Text* timer = nullptr;                 // "Txt_Timer"
  platform::Text* countdown = nullptr;             // "Txt_Countdown"
  platform::Text* speed = nullptr;                 // "Txt_KMH"
  platform::GameObject* reverse = nullptr;         // "Txt_Reverse"
  platform::GameObject* mobileButtons = nullptr;   // "Canvas_MobileButtons"
};

// The reference canvas the HUD is laid out for, in canvas units.
inline constexpr float kHudReferenceWidth = 1280.0f;
inline constexpr float kHudReferenceHeight = 720.0f;

RaceHud BuildRaceHud(platform::Scene& scene);

}  // namespace content
