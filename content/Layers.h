#pragma once
// The physics layers of the game's world, and the masks the cars' rays use.
#include "platform/physics/Layers.h"

namespace content::layers {

inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = platform::kIgnoreRaycastLayer;  // trigger volumes
inline constexpr int UI = 5;
inline constexpr int Road = 8;     // floor and road surfaces
inline constexpr int Wall = 9;     // walls, skirting boards
inline constexpr int CarBody = 10; // the cars' own colliders
inline constexpr int Prop = 11;    // furniture and toys on the floor

// What a car's suspension and ground rays stand on.
inline platform::LayerMask GroundMask() { return platform::LayerMask::Of(Road) | platform::LayerMask::Of(Wall) | platform::LayerMask::Of(Prop); }
// What a computer driver's obstacle rays look for: walls and props, not other cars. A car seen by
// the rays makes the driver swerve at full avoidance, into the wall beside it; cars keep apart by
// the yield to a car on the right instead.
inline platform::LayerMask ObstacleMask() { return platform::LayerMask::Of(Wall) | platform::LayerMask::Of(Prop); }

}  // namespace content::layers
