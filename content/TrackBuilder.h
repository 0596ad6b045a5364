#pragma once
// TrackBuilder: turns a track's data into a race scene: the room's floor, the road with its walls,
// the route ("Track_Path") with the cars' route markers, the grid, the start/finish line, the
// respawn checkpoints, the race manager with its countdown and difficulty tables, the HUD (RaceHud),
// the race sounds (RaceSound),
// the chase camera and the pause broadcaster.
#include <memory>

#include "content/TrackData.h"
#include "platform/core/Scene.h"
#include "race/InventoryCar.h"

namespace game {
struct CarsList;
}

namespace content {

struct RaceContent {
  std::shared_ptr<const game::InventoryCar> opponents;
  std::shared_ptr<const game::CarsList> catalogue;
};

void BuildTrackScene(platform::Scene& scene, const TrackData& track, const RaceContent& race);

}  // namespace content
