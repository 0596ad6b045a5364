#pragma once
// CarLineup: the contact sheet of the garage's looks, scene "CarLineup".
//
// Every car of the catalogue as its display model, in catalogue order, in a grid of
// `kLineupColumns` a row (the first row farthest from the camera, each row read from the left),
// each standing on a small card with its catalogue number, lit like the hub, under a camera that
// frames the whole grid.
//
// "CarLineup_Slate" is the same sheet on a dark slate floor, for the white, pale and see-through
// cars that a light floor hides.
//
//   "Lineup_Floor"       the plain floor the grid stands on, with the scene's light
//   "Lineup_Cell_<n>"    cell n: the card with the number n, and the model ("CarModel") on it
//   "Main Camera"        above the front of the grid, looking down over all of it
#include <vector>

#include "content/CarLook.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace content {

inline constexpr int kLineupColumns = 15;
inline constexpr float kLineupCellWidth = 0.5f;   // m across, one car and a gap
inline constexpr float kLineupCellDepth = 0.62f;  // m deep: the car and its number card in front of it

// The looks the sheet shows, one a cell.
std::vector<CarLook> LineupLooks();
// The aspect ratio the camera frames the grid for (width over height).
inline constexpr float kLineupAspect = 16.0f / 9.0f;

// The floors the sheet is laid on.
enum class LineupFloor { Light, Slate };

void BuildCarLineup(platform::Scene& scene, LineupFloor floor = LineupFloor::Light);
void RegisterCarLineup(platform::Engine& engine);

}  // namespace content
