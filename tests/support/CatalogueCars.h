#pragma once
// Cars of the game's catalogue that tests of the garage pick by how they are sold, so that the
// tests hold as the catalogue grows.
#include "content/Catalogue.h"
#include "saves/CarsList.h"

namespace testing_support {

// The index of the catalogue's first car sold for gold (not free); the catalogue's size when it
// has none.
inline int FirstCarSoldForGold() {
  const auto catalogue = content::MakeCarCatalogue();
  int car = 0;
  for (const game::CarDatas& e : catalogue->Cars) {
    if (!e.isFreeCar && e.isGoldUnlockable) break;
    ++car;
  }
  return car;
}

}  // namespace testing_support
