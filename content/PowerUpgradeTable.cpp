#include "content/PowerUpgradeTable.h"

namespace content {

const std::vector<PowerUpgradeRow>& PowerUpgradeTable() {
  // Prices against what a race pays (300 gold on the first level to 3000 on the last):
  // - A unit costs 250 to 600 gold, an early win's worth: the count keys start at 5 units, and
  //   buying more is the everyday use of gold between races.
  // - Five steps a power (step 0 and four upgrades), each about twice the price of the one
  //   before: the first step is one early race, the last one a late race or two. All seven
  //   powers fully upgraded cost about 66 000 gold, one and a half times what the whole
  //   campaign pays, so upgrades last well past the last level.
  // - The attack powers go from the race's 3 s to 7 s; the storm and the three summons, which
  //   change the whole car, from 5 s to 10 s. Every time stays far under the race's 60 s cap.
  // - Progress starts at 20 percent (one step's share of five), so the last step reads "Max".
  static const std::vector<PowerUpgradeRow> table{
      {"Fireball", "Attack Power", 0,
       300,                        // gold: a unit, the cheaper of the two balls
       20,                         // percent at step 0
       {3, 4, 5, 6, 7},            // s the car ahead burns
       {0, 500, 1000, 2000, 4000}, // gold: 7 500 in all
       "Throws a fire ball that stops the car ahead", "When a rival is just ahead"},
      {"Freeze", "Attack Power", 0,
       300,                        // gold: a unit, the same as the fire ball
       20,                         // percent at step 0
       {3, 4, 5, 6, 7},            // s the car ahead stays frozen
       {0, 500, 1000, 2000, 4000}, // gold: 7 500 in all
       "Throws a ball of ice that freezes the car ahead", "Before a bend, to hold a rival back"},
      {"Nitros", "Speed Power", 0,
       250,                        // gold: a unit, the most used power, the cheapest
       20,                         // percent at step 0
       {3, 4, 5, 6, 7},            // s of boost in one charge
       {0, 400, 800, 1600, 3200},  // gold: 6 000 in all, the cheapest to upgrade
       "Hold it for a burst of speed", "On a long straight"},
      {"Slow Down", "Attack Power", 0,
       400,                        // gold: a unit; the storm slows every other car
       20,                         // percent at step 0
       {5, 6, 7, 8, 10},           // s the storm lasts
       {0, 600, 1200, 2500, 5000}, // gold: 9 300 in all
       "Calls a storm that slows the other cars", "When the pack is close behind"},
      {"Bull Power", "Summon Power", 1,
       500,                        // gold: a unit; a summon turns the whole car
       20,                         // percent at step 0
       {5, 6, 7, 8, 10},           // s the car charges as a bull
       {0, 800, 1500, 3000, 6000}, // gold: 11 300 in all
       "Your car charges through the others as a bull", "When cars block the road"},
      {"Horse Power", "Summon Power", 1,
       500,                        // gold: a unit, the same as the bull
       20,                         // percent at step 0
       {5, 6, 7, 8, 10},           // s the car gallops as a horse
       {0, 800, 1500, 3000, 6000}, // gold: 11 300 in all
       "Your car gallops past the others as a horse", "To pull away from the pack"},
      {"Tank Power", "Summon Power", 1,
       600,                         // gold: a unit, the dearest: the tank also fires
       20,                          // percent at step 0
       {5, 6, 7, 8, 10},            // s the car is a tank
       {0, 1000, 2000, 3500, 7000}, // gold: 13 500 in all
       "Your car becomes a tank that fires at the cars ahead", "When several rivals are ahead"},
  };
  return table;
}

}  // namespace content
