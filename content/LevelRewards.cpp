#include "content/LevelRewards.h"

namespace content {

std::shared_ptr<const game::RewardCollection> LevelRewards() {
  // Per level: name, number, gold for the win {claimed, -, -}, skill points {claimed, -, -}, the
  // level announced next, chest (1: the win gives one), the chest's gold and diamonds, its power
  // (index 1-10) and its cars (catalogue indices).
  // - Gold rises evenly from 300 to 3000 over the 24 levels, rounded to tens: an early win buys a
  //   power upgrade or two, a late one a good share of a car.
  // - Skill points rise from 40 to 200: about three early wins to a skill level, still two or
  //   three late on, where the thresholds are higher.
  // - The second and third entries of gold and skill points are half and a quarter of the first;
  //   the claim reads only the first.
  // - Every level gives a chest, and no step of a chest is empty: gold 100 to 500, diamonds 2 to 9
  //   (a race chest opened at once costs 20, so five or so kept chests pay for one), the ten
  //   powers in turn, and a car of the level's own (the garage names the level in its unlock hint),
  //   each better than the last; the final levels of the attic and of the time trials give two.
  // - The last level announces itself again (24): there is no level after it.
  static const std::shared_ptr<const game::RewardCollection> table = [] {
    auto t = std::make_shared<game::RewardCollection>();
    t->AllRewards = {
        {"Living room 1", 1, {300, 150, 75}, {40, 20, 10}, 2, 1, 100, 2, 1, {6}},
        {"Living room 2", 2, {420, 210, 105}, {47, 23, 11}, 3, 1, 120, 2, 2, {36}},
        {"Living room 3", 3, {530, 265, 132}, {54, 27, 13}, 4, 1, 130, 2, 3, {8}},
        {"Living room 4", 4, {650, 325, 162}, {61, 30, 15}, 5, 1, 150, 3, 4, {44}},
        {"Kitchen 1", 5, {770, 385, 192}, {68, 34, 17}, 6, 1, 170, 3, 5, {45}},
        {"Kitchen 2", 6, {890, 445, 222}, {75, 37, 18}, 7, 1, 190, 3, 6, {55}},
        {"Kitchen 3", 7, {1000, 500, 250}, {82, 41, 20}, 8, 1, 200, 4, 7, {20}},
        {"Kitchen 4", 8, {1120, 560, 280}, {89, 44, 22}, 9, 1, 220, 4, 8, {24}},
        {"Bedroom 1", 9, {1240, 620, 310}, {96, 48, 24}, 10, 1, 240, 4, 9, {68}},
        {"Bedroom 2", 10, {1360, 680, 340}, {103, 51, 25}, 11, 1, 260, 5, 10, {70}},
        {"Bedroom 3", 11, {1470, 735, 367}, {110, 55, 27}, 12, 1, 270, 5, 1, {60}},
        {"Bedroom 4", 12, {1590, 795, 397}, {117, 58, 29}, 13, 1, 290, 5, 2, {62}},
        {"Attic 1", 13, {1710, 855, 427}, {123, 61, 30}, 14, 1, 310, 6, 3, {92}},
        {"Attic 2", 14, {1830, 915, 457}, {130, 65, 32}, 15, 1, 330, 6, 4, {80}},
        {"Attic 3", 15, {1940, 970, 485}, {137, 68, 34}, 16, 1, 340, 6, 5, {82}},
        {"Attic 4", 16, {2060, 1030, 515}, {144, 72, 36}, 17, 1, 360, 7, 6, {84, 109}},
        {"Time trial 1", 17, {2180, 1090, 545}, {151, 75, 37}, 18, 1, 380, 7, 7, {94}},
        {"Time trial 2", 18, {2300, 1150, 575}, {158, 79, 39}, 19, 1, 400, 7, 8, {96}},
        {"Time trial 3", 19, {2410, 1205, 602}, {165, 82, 41}, 20, 1, 410, 8, 9, {86}},
        {"Time trial 4", 20, {2530, 1265, 632}, {172, 86, 43}, 21, 1, 430, 8, 10, {98}},
        {"Time trial 5", 21, {2650, 1325, 662}, {179, 89, 44}, 22, 1, 450, 8, 1, {64}},
        {"Time trial 6", 22, {2770, 1385, 692}, {186, 93, 46}, 23, 1, 470, 9, 2, {101}},
        {"Time trial 7", 23, {2880, 1440, 720}, {193, 96, 48}, 24, 1, 480, 9, 3, {111}},
        {"Time trial 8", 24, {3000, 1500, 750}, {200, 100, 50}, 24, 1, 500, 9, 4, {87, 112}},
    };
    return t;
  }();
  return table;
}

bool IsFinalLevel(int level) { return level == 16 || level == 24; }

}  // namespace content
