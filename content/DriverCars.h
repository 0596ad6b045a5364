#pragma once
// DriverCars: the car a player of each skill races on each level, the car a player of that
// progress would own by then. Batch races put it in the player's slot when a driver skill is chosen.
#include "powers/DriverModel.h"

namespace content {

// The catalogue entry that a `skill` player races on level `level` (1 to 24); level 1's car for
// any other level number (a scene that is no level).
int DriverCar(game::DriverSkill skill, int level);

}  // namespace content
