#pragma once
// Catalogue: the player's car catalogue and the opponent pools of the levels.
#include <memory>

#include "race/InventoryCar.h"

namespace game {
struct CarsList;
}

namespace content {

// The car catalogue, in the garage's order (index = car number).
std::shared_ptr<const game::CarsList> MakeCarCatalogue();
// The opponent pools, one per level (entry L - 1 for level L).
std::shared_ptr<const game::InventoryCar> MakeOpponentPools(const game::CarsList& catalogue);

}  // namespace content
