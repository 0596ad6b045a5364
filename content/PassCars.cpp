#include "content/PassCars.h"

namespace content {

// The pass gives the garage's rarer cars, none sold for gold alone: every car sold only for
// diamonds or found only in a level's chest (ten of them), and five of the diamond cars that the
// garage also prices in gold, chosen for the types the ten lack or have one of (antique, battle,
// monster truck, sports, F1). None is a free starter (0-4) or a car the living room's and the kitchen's races
// (levels 1-8) field, so each day brings something new. The days rise with the cars' strength
// (the mean of their five bars, in brackets), from a solid tipper to the garage's strongest car.
const std::array<int, 15>& PassCars() {
  static const std::array<int, 15> cars{
      55,   // day 1  Tipper, construction (42), level 6's chest
      12,   // day 2  Crank Starter, antique (44)
      67,   // day 3  Mad Stomper, monster truck (55)
      70,   // day 4  Crusher Cub, monster truck (56), level 10's chest
      28,   // day 5  Toy Fortress, battle (60)
      84,   // day 6  Cloud Hopper, plane (65), level 16's chest
      106,  // day 7  Hyperion, sports (71)
      89,   // day 8  Glass Ghost, plane (72), diamonds only
      66,   // day 9  Downforce, F1 (74), diamonds only
      88,   // day 10 Secret Saloon, plane (75), diamonds only
      65,   // day 11 Pole Sitter, F1 (77)
      107,  // day 12 Zenith, sports (77), diamonds only
      112,  // day 13 Choco Bar, sweet (77), level 24's chest
      114,  // day 14 Candy Copter, sweet (80), diamonds only
      115,  // day 15 Toffee Twister, sweet (81), diamonds only: the strongest car of the garage
  };
  return cars;
}

}  // namespace content
