#include "content/Catalogue.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "content/CarTemplates.h"
#include "content/LookParts.h"
#include "saves/CarsList.h"

namespace content {

namespace {

using look::Rgb;

// How a car is offered in the garage.
enum class Offer { Free, Gold, Diamond, GoldOrDiamond, Level, LevelOrGold };

// A row's type is where it stands: the rows run type by type from the type's first number
// (game::CarsTypeFirstIndex), as the comments over them mark.
struct CarRow {
  const char* name;  // shown as it is, and the key of its translations in table "Car Menu"
  platform::Vector4 paint, accent;
  CarDriving drive;  // top speed, drive force, turn rate, nitro, toughness
  Offer offer;
  int level = 0;              // Level offers: the level whose chest brings the car
  const char* special = "";  // the garage's caption, shown as it is
};

// The garage, type by type in the type browser's order; a row's place is the car's number
// everywhere (saved keys, rewards, opponent pools).
//
// How the driving values were chosen:
// - Top speed: the type sets the range, slow to fast in the order the rooms meet them: antique,
//   casual, civil and construction cars about 2.85 to 3.15 units/s, battle and monster trucks 3.0 to
//   3.35, sports, planes, F1 and the sweet cars 3.2 to 3.7. The first cars are what the house's
//   first races have always been raced with (car 0 at 3.0; the living room's opponents 2.88 to
//   2.96), so the first level plays as it did.
// - Turn rate: at least what the tightest corner (1.4 m) asks at the car's cap plus a margin,
//   45 x speed + 15 degrees/s (150 at 3.0), and up to 25 more for the cars that handle well (F1,
//   sports); never above 200. A fast car that could not turn would spend its speed on the walls.
// - Drive force: 95 to 190 N (the cap reached in about 0.6 to 0.3 s); nitro 1.0 to 2.3 units/s on
//   the cap; toughness high for battle cars, monster trucks and construction machines.
// - Within a type a car is a little better than the one before it, with a wobble, so the next car
//   is not always strictly better in every bar.
const CarRow kCars[] = {
    // Antique
    {"Red Roadster", Rgb(0.85f, 0.12f, 0.10f), Rgb(0.97f, 0.97f, 0.94f), {3.00f, 120.0f, 150.0f, 1.5f, 0.50f}, Offer::Free, 0, "Your first car"},  // 0
    {"Blue Coupe", Rgb(0.15f, 0.35f, 0.85f), Rgb(0.97f, 0.97f, 0.94f), {2.88f, 120.0f, 150.0f, 1.5f, 0.50f}, Offer::Free},  // 1
    {"Green Racer", Rgb(0.15f, 0.70f, 0.25f), Rgb(0.97f, 0.97f, 0.94f), {2.92f, 120.0f, 150.0f, 1.5f, 0.50f}, Offer::Free},  // 2
    {"Yellow Buggy", Rgb(0.95f, 0.80f, 0.10f), Rgb(0.97f, 0.97f, 0.94f), {2.96f, 120.0f, 150.0f, 1.5f, 0.50f}, Offer::Free},  // 3
    {"Purple Cruiser", Rgb(0.55f, 0.20f, 0.75f), Rgb(0.97f, 0.97f, 0.94f), {3.00f, 120.0f, 150.0f, 1.5f, 0.50f}, Offer::Free},  // 4
    {"Orange Hatch", Rgb(0.95f, 0.50f, 0.10f), Rgb(0.97f, 0.97f, 0.94f), {2.97f, 110.0f, 151.0f, 1.5f, 0.42f}, Offer::Gold},  // 5
    {"Brass Tourer", Rgb(0.38f, 0.22f, 0.88f), Rgb(0.89f, 0.97f, 0.63f), {2.98f, 110.0f, 157.0f, 1.4f, 0.59f}, Offer::LevelOrGold, 1},  // 6
    {"Sunday Driver", Rgb(0.25f, 0.88f, 0.22f), Rgb(0.96f, 0.63f, 0.97f), {2.97f, 115.0f, 160.0f, 1.3f, 0.46f}, Offer::Gold},  // 7
    {"Copper Kettle", Rgb(0.88f, 0.22f, 0.44f), Rgb(0.63f, 0.97f, 0.86f), {2.99f, 115.0f, 158.0f, 1.5f, 0.35f}, Offer::LevelOrGold, 3},  // 8
    {"Old Rattler", Rgb(0.22f, 0.63f, 0.88f), Rgb(0.97f, 0.76f, 0.63f), {3.00f, 115.0f, 162.0f, 1.4f, 0.47f}, Offer::Gold, 0, "A rattle you can trust"},  // 9
    {"Running Board", Rgb(0.83f, 0.88f, 0.22f), Rgb(0.66f, 0.63f, 0.97f), {2.98f, 115.0f, 160.0f, 1.4f, 0.49f}, Offer::Gold},  // 10
    {"Velvet Carriage", Rgb(0.74f, 0.22f, 0.88f), Rgb(0.70f, 0.97f, 0.63f), {3.03f, 120.0f, 158.0f, 1.5f, 0.53f}, Offer::Gold},  // 11
    {"Crank Starter", Rgb(0.22f, 0.88f, 0.55f), Rgb(0.97f, 0.63f, 0.80f), {3.05f, 120.0f, 163.0f, 1.5f, 0.51f}, Offer::GoldOrDiamond},  // 12
    {"Whitewall Wanderer", Rgb(0.88f, 0.36f, 0.22f), Rgb(0.63f, 0.90f, 0.97f), {3.05f, 115.0f, 159.0f, 1.4f, 0.35f}, Offer::Gold},  // 13
    {"Picnic Tourer", Rgb(0.22f, 0.28f, 0.88f), Rgb(0.97f, 0.94f, 0.63f), {3.09f, 125.0f, 158.0f, 1.4f, 0.46f}, Offer::Gold},  // 14
    {"Silver Spoke", Rgb(0.47f, 0.88f, 0.22f), Rgb(0.84f, 0.63f, 0.97f), {3.07f, 125.0f, 161.0f, 1.5f, 0.44f}, Offer::Gold},  // 15
    {"Chrome Bumper", Rgb(0.88f, 0.22f, 0.66f), Rgb(0.63f, 0.97f, 0.74f), {3.09f, 125.0f, 161.0f, 1.6f, 0.41f}, Offer::Gold},  // 16
    {"Vintage Rocket", Rgb(0.22f, 0.85f, 0.88f), Rgb(0.97f, 0.64f, 0.63f), {3.09f, 125.0f, 160.0f, 1.6f, 0.47f}, Offer::Gold},  // 17
    {"Gramophone GT", Rgb(0.88f, 0.71f, 0.22f), Rgb(0.63f, 0.72f, 0.97f), {3.15f, 130.0f, 157.0f, 1.5f, 0.43f}, Offer::Gold},  // 18
    // Battle
    {"Tin Soldier", Rgb(0.42f, 0.30f, 0.55f), Rgb(0.82f, 0.97f, 0.63f), {3.04f, 125.0f, 161.0f, 1.4f, 0.92f}, Offer::Gold, 0, "Tough as tin"},  // 19
    {"Pillow Fort", Rgb(0.30f, 0.55f, 0.34f), Rgb(0.97f, 0.63f, 0.91f), {3.07f, 125.0f, 163.0f, 1.4f, 0.90f}, Offer::LevelOrGold, 7},  // 20
    {"Armadillo", Rgb(0.55f, 0.30f, 0.33f), Rgb(0.63f, 0.97f, 0.93f), {3.08f, 125.0f, 160.0f, 1.5f, 0.81f}, Offer::Gold},  // 21
    {"Spike Roller", Rgb(0.30f, 0.41f, 0.55f), Rgb(0.97f, 0.83f, 0.63f), {3.05f, 125.0f, 160.0f, 1.6f, 0.94f}, Offer::Gold},  // 22
    {"Rocket Buggy", Rgb(0.48f, 0.55f, 0.30f), Rgb(0.73f, 0.63f, 0.97f), {3.10f, 125.0f, 161.0f, 1.5f, 0.81f}, Offer::Gold},  // 23
    {"Turret Tot", Rgb(0.55f, 0.30f, 0.55f), Rgb(0.63f, 0.97f, 0.63f), {3.14f, 130.0f, 164.0f, 1.5f, 0.90f}, Offer::LevelOrGold, 8},  // 24
    {"Iron Beetle", Rgb(0.30f, 0.55f, 0.48f), Rgb(0.97f, 0.63f, 0.73f), {3.11f, 135.0f, 163.0f, 1.5f, 0.81f}, Offer::Gold},  // 25
    {"Plated Pup", Rgb(0.55f, 0.40f, 0.30f), Rgb(0.63f, 0.83f, 0.97f), {3.16f, 135.0f, 160.0f, 1.7f, 0.94f}, Offer::Gold},  // 26
    {"Thunder Tread", Rgb(0.33f, 0.30f, 0.55f), Rgb(0.93f, 0.97f, 0.63f), {3.14f, 135.0f, 158.0f, 1.5f, 0.80f}, Offer::Gold},  // 27
    {"Toy Fortress", Rgb(0.34f, 0.55f, 0.30f), Rgb(0.91f, 0.63f, 0.97f), {3.20f, 140.0f, 168.0f, 1.7f, 0.84f}, Offer::GoldOrDiamond, 0, "Built like a fort"},  // 28
    {"Catapult Car", Rgb(0.55f, 0.30f, 0.42f), Rgb(0.63f, 0.97f, 0.81f), {3.17f, 140.0f, 168.0f, 1.6f, 0.84f}, Offer::Gold},  // 29
    {"Rampart", Rgb(0.30f, 0.49f, 0.55f), Rgb(0.97f, 0.71f, 0.63f), {3.20f, 135.0f, 166.0f, 1.7f, 0.76f}, Offer::Gold},  // 30
    {"Bumper Knight", Rgb(0.55f, 0.54f, 0.30f), Rgb(0.63f, 0.65f, 0.97f), {3.23f, 140.0f, 170.0f, 1.7f, 0.80f}, Offer::Gold},  // 31
    {"Siege Tortoise", Rgb(0.47f, 0.30f, 0.55f), Rgb(0.75f, 0.97f, 0.63f), {3.23f, 140.0f, 166.0f, 1.7f, 0.94f}, Offer::Gold},  // 32
    {"Steel Rhino", Rgb(0.30f, 0.55f, 0.39f), Rgb(0.97f, 0.63f, 0.84f), {3.25f, 145.0f, 168.0f, 1.6f, 0.70f}, Offer::Gold, 0, "Shrugs off a bull"},  // 33
    {"Warlord", Rgb(0.55f, 0.32f, 0.30f), Rgb(0.63f, 0.94f, 0.97f), {3.27f, 145.0f, 169.0f, 1.7f, 0.91f}, Offer::GoldOrDiamond},  // 34
    // Casual
    {"Pocket Hatch", Rgb(0.22f, 0.36f, 0.88f), Rgb(0.97f, 0.90f, 0.63f), {2.91f, 120.0f, 149.0f, 1.4f, 0.43f}, Offer::Gold},  // 35
    {"Picnic Van", Rgb(0.55f, 0.88f, 0.22f), Rgb(0.80f, 0.63f, 0.97f), {2.96f, 125.0f, 158.0f, 1.5f, 0.45f}, Offer::LevelOrGold, 2},  // 36
    {"Beach Bug", Rgb(0.88f, 0.22f, 0.75f), Rgb(0.63f, 0.97f, 0.70f), {3.01f, 125.0f, 161.0f, 1.4f, 0.35f}, Offer::Gold},  // 37
    {"Sunny Buggy", Rgb(0.22f, 0.88f, 0.82f), Rgb(0.97f, 0.63f, 0.66f), {3.00f, 125.0f, 161.0f, 1.5f, 0.41f}, Offer::Gold},  // 38
    {"Corner Shop Van", Rgb(0.88f, 0.63f, 0.22f), Rgb(0.63f, 0.76f, 0.97f), {3.03f, 130.0f, 155.0f, 1.5f, 0.34f}, Offer::Gold},  // 39
    {"Lazy Sunday", Rgb(0.44f, 0.22f, 0.88f), Rgb(0.86f, 0.97f, 0.63f), {3.08f, 130.0f, 154.0f, 1.5f, 0.46f}, Offer::Gold},  // 40
    {"Bubble Car", Rgb(0.22f, 0.88f, 0.24f), Rgb(0.97f, 0.63f, 0.96f), {3.11f, 135.0f, 165.0f, 1.6f, 0.39f}, Offer::Gold},  // 41
    {"Road Trip", Rgb(0.88f, 0.22f, 0.39f), Rgb(0.63f, 0.97f, 0.88f), {3.13f, 135.0f, 161.0f, 1.6f, 0.42f}, Offer::Gold},  // 42
    // Civil
    {"Field Tractor", Rgb(0.22f, 0.58f, 0.88f), Rgb(0.97f, 0.78f, 0.63f), {2.90f, 110.0f, 146.0f, 1.2f, 0.58f}, Offer::Gold, 0, "Never in a hurry"},  // 43
    {"Town Hopper", Rgb(0.77f, 0.88f, 0.22f), Rgb(0.69f, 0.63f, 0.97f), {2.96f, 110.0f, 150.0f, 1.3f, 0.54f}, Offer::LevelOrGold, 4},  // 44
    {"Honk Cab", Rgb(0.98f, 0.80f, 0.12f), Rgb(0.67f, 0.97f, 0.63f), {3.00f, 120.0f, 159.0f, 1.3f, 0.72f}, Offer::LevelOrGold, 5},  // 45
    {"School Bus", Rgb(0.98f, 0.72f, 0.10f), Rgb(0.97f, 0.63f, 0.77f), {3.02f, 115.0f, 158.0f, 1.3f, 0.67f}, Offer::Gold},  // 46
    {"Rescue Van", Rgb(0.96f, 0.96f, 0.94f), Rgb(0.63f, 0.87f, 0.97f), {3.01f, 125.0f, 151.0f, 1.4f, 0.67f}, Offer::Gold},  // 47
    {"Fire Chief", Rgb(0.86f, 0.12f, 0.10f), Rgb(0.97f, 0.97f, 0.63f), {3.06f, 125.0f, 157.0f, 1.4f, 0.57f}, Offer::Gold},  // 48
    {"Postie Van", Rgb(0.42f, 0.88f, 0.22f), Rgb(0.87f, 0.63f, 0.97f), {3.12f, 125.0f, 164.0f, 1.5f, 0.56f}, Offer::Gold},  // 49
    {"Patrol SUV", Rgb(0.95f, 0.96f, 0.98f), Rgb(0.63f, 0.97f, 0.77f), {3.14f, 125.0f, 165.0f, 1.4f, 0.54f}, Offer::Gold, 0, "Siren on the roof"},  // 50
    {"Snow Pickup", Rgb(0.22f, 0.80f, 0.88f), Rgb(0.97f, 0.67f, 0.63f), {3.14f, 125.0f, 160.0f, 1.5f, 0.69f}, Offer::Gold},  // 51
    {"Rubbish Gobbler", Rgb(0.88f, 0.77f, 0.22f), Rgb(0.63f, 0.69f, 0.97f), {3.16f, 130.0f, 165.0f, 1.5f, 0.51f}, Offer::Gold},  // 52
    // Construction
    {"Little Digger", Rgb(0.95f, 0.82f, 0.14f), Rgb(0.63f, 0.68f, 0.97f), {2.87f, 95.0f, 147.0f, 1.1f, 0.90f}, Offer::Gold, 0, "Toughest of the lot"},  // 53
    {"Steamroller Sam", Rgb(0.95f, 0.53f, 0.14f), Rgb(0.63f, 0.81f, 0.97f), {2.89f, 100.0f, 147.0f, 1.1f, 0.89f}, Offer::Gold, 0, "Flattens the road"},  // 54
    {"Tipper", Rgb(0.95f, 0.68f, 0.14f), Rgb(0.63f, 0.75f, 0.97f), {2.98f, 105.0f, 152.0f, 1.2f, 0.94f}, Offer::Level, 6},  // 55
    {"Big Push", Rgb(0.95f, 0.82f, 0.14f), Rgb(0.63f, 0.68f, 0.97f), {2.98f, 110.0f, 151.0f, 1.1f, 0.85f}, Offer::Gold},  // 56
    {"Hook and Haul", Rgb(0.95f, 0.53f, 0.14f), Rgb(0.63f, 0.81f, 0.97f), {3.03f, 115.0f, 155.0f, 1.2f, 0.95f}, Offer::Gold},  // 57
    {"Spin Mixer", Rgb(0.95f, 0.68f, 0.14f), Rgb(0.63f, 0.75f, 0.97f), {3.08f, 115.0f, 158.0f, 1.2f, 0.97f}, Offer::Gold},  // 58
    // F1
    {"Pit Lane Pup", Rgb(0.22f, 0.88f, 0.74f), Rgb(0.97f, 0.63f, 0.70f), {3.39f, 170.0f, 182.0f, 2.0f, 0.39f}, Offer::Gold, 0, "Quick off the line"},  // 59
    {"Redline", Rgb(0.88f, 0.54f, 0.22f), Rgb(0.63f, 0.80f, 0.97f), {3.42f, 170.0f, 185.0f, 1.9f, 0.29f}, Offer::LevelOrGold, 11},  // 60
    {"Apex Arrow", Rgb(0.35f, 0.22f, 0.88f), Rgb(0.90f, 0.97f, 0.63f), {3.44f, 175.0f, 186.0f, 1.9f, 0.37f}, Offer::Gold},  // 61
    {"Chequered Flash", Rgb(0.28f, 0.88f, 0.22f), Rgb(0.94f, 0.63f, 0.97f), {3.51f, 175.0f, 187.0f, 2.0f, 0.21f}, Offer::LevelOrGold, 12},  // 62
    {"Grid Star", Rgb(0.88f, 0.22f, 0.47f), Rgb(0.63f, 0.97f, 0.84f), {3.54f, 175.0f, 190.0f, 2.1f, 0.32f}, Offer::Gold},  // 63
    {"Slipstream", Rgb(0.22f, 0.67f, 0.88f), Rgb(0.97f, 0.74f, 0.63f), {3.53f, 180.0f, 195.0f, 2.1f, 0.37f}, Offer::LevelOrGold, 21},  // 64
    {"Pole Sitter", Rgb(0.86f, 0.88f, 0.22f), Rgb(0.64f, 0.63f, 0.97f), {3.60f, 185.0f, 200.0f, 2.1f, 0.31f}, Offer::GoldOrDiamond, 0, "Corners on rails"},  // 65
    {"Downforce", Rgb(0.71f, 0.22f, 0.88f), Rgb(0.72f, 0.97f, 0.63f), {3.59f, 185.0f, 197.0f, 2.1f, 0.25f}, Offer::Diamond},  // 66
    // MonsterTruck
    {"Mad Stomper", Rgb(0.22f, 0.88f, 0.52f), Rgb(0.97f, 0.63f, 0.82f), {3.11f, 130.0f, 165.0f, 1.6f, 0.87f}, Offer::GoldOrDiamond, 0, "Big wheels, big jumps"},  // 67
    {"Mud Monster", Rgb(0.88f, 0.32f, 0.22f), Rgb(0.63f, 0.92f, 0.97f), {3.10f, 140.0f, 164.0f, 1.6f, 0.70f}, Offer::LevelOrGold, 9},  // 68
    {"Boulder Basher", Rgb(0.22f, 0.31f, 0.88f), Rgb(0.97f, 0.92f, 0.63f), {3.12f, 140.0f, 160.0f, 1.7f, 0.86f}, Offer::Gold},  // 69
    {"Crusher Cub", Rgb(0.50f, 0.88f, 0.22f), Rgb(0.83f, 0.63f, 0.97f), {3.15f, 140.0f, 163.0f, 1.6f, 0.81f}, Offer::Level, 10},  // 70
    {"Swamp Stomper", Rgb(0.88f, 0.22f, 0.69f), Rgb(0.63f, 0.97f, 0.73f), {3.16f, 145.0f, 166.0f, 1.6f, 0.69f}, Offer::Gold},  // 71
    {"Dust Devil", Rgb(0.22f, 0.88f, 0.87f), Rgb(0.97f, 0.63f, 0.63f), {3.19f, 145.0f, 159.0f, 1.7f, 0.79f}, Offer::Gold},  // 72
    {"Titan Tyres", Rgb(0.88f, 0.68f, 0.22f), Rgb(0.63f, 0.73f, 0.97f), {3.18f, 150.0f, 160.0f, 1.8f, 0.84f}, Offer::Gold},  // 73
    {"Rock Hopper", Rgb(0.49f, 0.22f, 0.88f), Rgb(0.83f, 0.97f, 0.63f), {3.25f, 145.0f, 165.0f, 1.8f, 0.83f}, Offer::Gold},  // 74
    {"Jumbo Jumper", Rgb(0.22f, 0.88f, 0.30f), Rgb(0.97f, 0.63f, 0.93f), {3.24f, 155.0f, 166.0f, 1.7f, 0.71f}, Offer::Gold},  // 75
    {"Thunder Hoof", Rgb(0.88f, 0.22f, 0.34f), Rgb(0.63f, 0.97f, 0.91f), {3.26f, 155.0f, 164.0f, 1.8f, 0.70f}, Offer::Gold},  // 76
    {"Ogre Wheels", Rgb(0.22f, 0.53f, 0.88f), Rgb(0.97f, 0.81f, 0.63f), {3.32f, 150.0f, 174.0f, 1.8f, 0.70f}, Offer::Gold},  // 77
    {"Mountain Mover", Rgb(0.72f, 0.88f, 0.22f), Rgb(0.71f, 0.63f, 0.97f), {3.35f, 155.0f, 174.0f, 1.8f, 0.78f}, Offer::GoldOrDiamond},  // 78
    // Planes
    {"Sky Sprinter", Rgb(0.85f, 0.22f, 0.88f), Rgb(0.65f, 0.97f, 0.63f), {3.32f, 150.0f, 178.0f, 2.0f, 0.29f}, Offer::Gold},  // 79
    {"Paper Plane", Rgb(0.22f, 0.88f, 0.65f), Rgb(0.97f, 0.63f, 0.75f), {3.33f, 145.0f, 177.0f, 1.9f, 0.47f}, Offer::LevelOrGold, 14},  // 80
    {"Biplane Bob", Rgb(0.88f, 0.46f, 0.22f), Rgb(0.63f, 0.85f, 0.97f), {3.39f, 155.0f, 174.0f, 2.0f, 0.25f}, Offer::Gold},  // 81
    {"Prop Racer", Rgb(0.27f, 0.22f, 0.88f), Rgb(0.95f, 0.97f, 0.63f), {3.41f, 150.0f, 175.0f, 2.1f, 0.31f}, Offer::LevelOrGold, 15},  // 82
    {"Jet Jockey", Rgb(0.36f, 0.88f, 0.22f), Rgb(0.90f, 0.63f, 0.97f), {3.46f, 150.0f, 181.0f, 2.1f, 0.38f}, Offer::Gold},  // 83
    {"Cloud Hopper", Rgb(0.88f, 0.22f, 0.56f), Rgb(0.63f, 0.97f, 0.80f), {3.49f, 165.0f, 178.0f, 2.1f, 0.28f}, Offer::Level, 16},  // 84
    {"Stretch Cruiser", Rgb(0.22f, 0.75f, 0.88f), Rgb(0.97f, 0.70f, 0.63f), {3.51f, 165.0f, 186.0f, 2.1f, 0.45f}, Offer::GoldOrDiamond, 0, "The longest car"},  // 85
    {"Sea Skimmer", Rgb(0.88f, 0.82f, 0.22f), Rgb(0.63f, 0.66f, 0.97f), {3.54f, 160.0f, 179.0f, 2.2f, 0.46f}, Offer::LevelOrGold, 19},  // 86
    {"Stunt Flyer", Rgb(0.63f, 0.22f, 0.88f), Rgb(0.76f, 0.97f, 0.63f), {3.53f, 165.0f, 183.0f, 2.2f, 0.32f}, Offer::LevelOrGold, 24},  // 87
    {"Secret Saloon", Rgb(0.06f, 0.06f, 0.07f), Rgb(0.97f, 0.63f, 0.86f), {3.58f, 170.0f, 189.0f, 2.2f, 0.45f}, Offer::Diamond, 0, "Licensed to race"},  // 88
    {"Glass Ghost", Rgb(0.80f, 0.88f, 0.95f), Rgb(0.63f, 0.96f, 0.97f), {3.62f, 170.0f, 183.0f, 2.2f, 0.35f}, Offer::Diamond, 0, "Now you see it"},  // 89
    // Sports
    {"Night Shade", Rgb(0.22f, 0.39f, 0.88f), Rgb(0.97f, 0.88f, 0.63f), {3.21f, 155.0f, 171.0f, 1.9f, 0.52f}, Offer::Gold},  // 90
    {"Velocity", Rgb(0.59f, 0.88f, 0.22f), Rgb(0.78f, 0.63f, 0.97f), {3.24f, 155.0f, 174.0f, 1.8f, 0.43f}, Offer::Gold},  // 91
    {"Wedge", Rgb(0.88f, 0.22f, 0.78f), Rgb(0.63f, 0.97f, 0.68f), {3.31f, 150.0f, 179.0f, 1.9f, 0.39f}, Offer::LevelOrGold, 13},  // 92
    {"Razor Edge", Rgb(0.22f, 0.88f, 0.79f), Rgb(0.97f, 0.63f, 0.68f), {3.31f, 160.0f, 174.0f, 1.9f, 0.32f}, Offer::Gold},  // 93
    {"Shooting Star GT", Rgb(0.88f, 0.60f, 0.22f), Rgb(0.63f, 0.78f, 0.97f), {3.33f, 155.0f, 174.0f, 1.8f, 0.35f}, Offer::LevelOrGold, 17},  // 94
    {"Scarlet Fury", Rgb(0.40f, 0.22f, 0.88f), Rgb(0.88f, 0.97f, 0.63f), {3.36f, 160.0f, 179.0f, 2.0f, 0.31f}, Offer::Gold},  // 95
    {"Blue Streak", Rgb(0.23f, 0.88f, 0.22f), Rgb(0.97f, 0.63f, 0.97f), {3.34f, 155.0f, 178.0f, 2.0f, 0.48f}, Offer::LevelOrGold, 18},  // 96
    {"Turbo Fox", Rgb(0.88f, 0.22f, 0.42f), Rgb(0.63f, 0.97f, 0.87f), {3.40f, 160.0f, 178.0f, 1.9f, 0.42f}, Offer::Gold},  // 97
    {"Muscle Max", Rgb(0.22f, 0.61f, 0.88f), Rgb(0.97f, 0.77f, 0.63f), {3.39f, 170.0f, 182.0f, 1.9f, 0.33f}, Offer::LevelOrGold, 20},  // 98
    {"Serpent", Rgb(0.81f, 0.88f, 0.22f), Rgb(0.67f, 0.63f, 0.97f), {3.39f, 170.0f, 184.0f, 2.0f, 0.45f}, Offer::Gold},  // 99
    {"Ray Glider", Rgb(0.76f, 0.22f, 0.88f), Rgb(0.69f, 0.97f, 0.63f), {3.44f, 160.0f, 184.0f, 1.9f, 0.50f}, Offer::Gold},  // 100
    {"Long Haul GT", Rgb(0.22f, 0.88f, 0.57f), Rgb(0.97f, 0.63f, 0.79f), {3.41f, 165.0f, 181.0f, 2.0f, 0.46f}, Offer::LevelOrGold, 22},  // 101
    {"Lightning Bolt", Rgb(0.88f, 0.38f, 0.22f), Rgb(0.63f, 0.89f, 0.97f), {3.45f, 170.0f, 184.0f, 1.9f, 0.33f}, Offer::Gold},  // 102
    {"Aero Edge", Rgb(0.22f, 0.26f, 0.88f), Rgb(0.97f, 0.95f, 0.63f), {3.52f, 175.0f, 191.0f, 2.1f, 0.48f}, Offer::Gold},  // 103
    {"Quicksilver", Rgb(0.45f, 0.88f, 0.22f), Rgb(0.85f, 0.63f, 0.97f), {3.48f, 180.0f, 182.0f, 2.0f, 0.51f}, Offer::Gold},  // 104
    {"Starfall", Rgb(0.88f, 0.22f, 0.64f), Rgb(0.63f, 0.97f, 0.75f), {3.56f, 180.0f, 188.0f, 2.1f, 0.36f}, Offer::Gold},  // 105
    {"Hyperion", Rgb(0.22f, 0.83f, 0.88f), Rgb(0.97f, 0.65f, 0.63f), {3.55f, 180.0f, 186.0f, 2.1f, 0.32f}, Offer::GoldOrDiamond, 0, "Top speed king"},  // 106
    {"Zenith", Rgb(0.88f, 0.73f, 0.22f), Rgb(0.63f, 0.71f, 0.97f), {3.58f, 185.0f, 191.0f, 2.1f, 0.44f}, Offer::Diamond, 0, "Fastest of the sports"},  // 107
    // Sweet
    {"Cupcake Cruiser", Rgb(0.75f, 0.54f, 0.98f), Rgb(0.71f, 0.97f, 0.44f), {3.35f, 155.0f, 170.0f, 2.1f, 0.51f}, Offer::Gold},  // 108
    {"Lollipop Racer", Rgb(0.54f, 0.98f, 0.62f), Rgb(0.97f, 0.44f, 0.87f), {3.44f, 165.0f, 173.0f, 2.1f, 0.54f}, Offer::LevelOrGold, 16},  // 109
    {"Sprinkle Van", Rgb(0.98f, 0.54f, 0.58f), Rgb(0.44f, 0.97f, 0.92f), {3.50f, 160.0f, 182.0f, 2.1f, 0.58f}, Offer::Gold},  // 110
    {"Doughnut Drifter", Rgb(0.54f, 0.71f, 0.98f), Rgb(0.97f, 0.76f, 0.44f), {3.51f, 165.0f, 176.0f, 2.1f, 0.59f}, Offer::LevelOrGold, 23},  // 111
    {"Choco Bar", Rgb(0.84f, 0.98f, 0.54f), Rgb(0.61f, 0.44f, 0.97f), {3.55f, 175.0f, 183.0f, 2.3f, 0.55f}, Offer::Level, 24, "Melts the competition"},  // 112
    {"Gummy Racer", Rgb(0.98f, 0.54f, 0.97f), Rgb(0.44f, 0.97f, 0.45f), {3.59f, 175.0f, 185.0f, 2.2f, 0.48f}, Offer::GoldOrDiamond},  // 113
    {"Candy Copter", Rgb(0.54f, 0.98f, 0.86f), Rgb(0.97f, 0.44f, 0.58f), {3.63f, 180.0f, 182.0f, 2.3f, 0.58f}, Offer::Diamond, 0, "Flies on sugar"},  // 114
    {"Toffee Twister", Rgb(0.98f, 0.73f, 0.54f), Rgb(0.44f, 0.73f, 0.97f), {3.70f, 185.0f, 192.0f, 2.3f, 0.43f}, Offer::Diamond, 0, "Spins like a top"},  // 115
};

static_assert(std::size(kCars) == kCatalogueSize, "the garage has one row per catalogue number");

// The opponents by level: the types of the level table (slow antique and casual cars in the living
// room, civil and construction cars in the kitchen, battle cars and monster trucks in the bedroom,
// F1, sports and planes in the attic, the fastest cars of every type in the time trials), each pool
// of four different cars, so the three opponents of a grid are three different cars.
const std::vector<std::vector<int>> kPools = {
    {1, 2, 3, 35},     // 1  Antique / Casual
    {2, 3, 36, 37},    // 2  Antique / Casual
    {37, 38, 44, 45},  // 3  Casual / Civil
    {46, 47, 48, 49},  // 4  Civil
    {50, 51, 53, 54},  // 5  Civil / Construction
    {56, 57, 21, 22},  // 6  Construction / Battle
    {23, 25, 26, 27},  // 7  Battle
    {29, 30, 68, 69},  // 8  Battle / MonsterTruck
    {71, 72, 73, 74},  // 9  MonsterTruck
    {75, 76, 59, 61},  // 10 MonsterTruck / F1
    {61, 62, 63, 64},  // 11 F1
    {63, 65, 93, 95},  // 12 F1 / Sports
    {95, 97, 99, 100}, // 13 Sports
    {100, 102, 81, 83},// 14 Sports / Planes
    {83, 85, 86, 87},  // 15 Planes
    {87, 89, 108, 110},// 16 Planes / Sweet
    {18, 34, 42, 52},  // 17 time trials: the best of each type
    {58, 66, 78, 89},  // 18
    {18, 42, 58, 78},  // 19
    {34, 52, 66, 107}, // 20
    {78, 89, 107, 111},// 21
    {66, 105, 106, 113},// 22
    {88, 106, 112, 114},// 23
    {107, 113, 114, 115},// 24
};

int Bar(float value, StatRange r) {
  const float t = (value - r.low) / (r.high - r.low);
  return static_cast<int>(std::lround(100.0f * std::clamp(t, 0.0f, 1.0f)));
}

// A car's strength: the mean of its five bars.
float Strength(const CarDriving& d) {
  const auto bars = CarStatsFor(d);
  return static_cast<float>(std::accumulate(bars.begin(), bars.end(), 0)) / static_cast<float>(bars.size());
}

// Where the car's strength sits between the weakest and the strongest car, 0 to 1.
float StrengthShare(const CarDriving& d) {
  static const auto [weakest, strongest] = [] {
    float lo = 1e9f, hi = -1e9f;
    for (const CarRow& row : kCars) {
      lo = std::min(lo, Strength(row.drive));
      hi = std::max(hi, Strength(row.drive));
    }
    return std::pair{lo, hi};
  }();
  return std::clamp((Strength(d) - weakest) / (strongest - weakest), 0.0f, 1.0f);
}

int RoundTo(float value, int step) { return static_cast<int>(std::lround(value / static_cast<float>(step))) * step; }

std::shared_ptr<const game::CarsList> Build() {
  auto list = std::make_shared<game::CarsList>();
  for (int index = 0; index < kCatalogueSize; ++index) {
    const CarRow& row = kCars[static_cast<std::size_t>(index)];
    game::CarDatas d;
    d.carIndex = index;
    d.carName = row.name;
    d.carType = game::CatalogueTypeOf(index);
    d.specialQualityString = row.special;
    CarSpec spec;
    spec.name = row.name;
    spec.look = CatalogueLook(index);
    spec.maxSpeed = row.drive.topSpeed;
    spec.force = row.drive.force;
    spec.nitroBoost = row.drive.nitro;
    spec.toughness = row.drive.toughness;
    CarTuning tuning;
    tuning.eulerAngleVelocity.y = row.drive.turn;
    d.carTemplate = MakeCarTemplate(spec, tuning);
    const auto stats = CarStatsFor(row.drive);
    d.carStats.assign(stats.begin(), stats.end());
    // Prices and stars rise with strength: gold from 1 500 to 25 000 in steps of 250 (the later
    // level wins pay 2 000 to 3 000, so a top car is about ten of them), diamonds from 50 to 600 in
    // steps of 10 for the rare cars; one star for the weakest fifth up to five for the strongest.
    const float share = StrengthShare(row.drive);
    const float curve = std::pow(share, 1.5f);
    d.reputationStars = std::min(5, 1 + static_cast<int>(share * 5.0f));
    d.isFreeCar = row.offer == Offer::Free;
    d.isGoldUnlockable = row.offer == Offer::Gold || row.offer == Offer::GoldOrDiamond || row.offer == Offer::LevelOrGold;
    d.isDiamondUnlockable = row.offer == Offer::Diamond || row.offer == Offer::GoldOrDiamond;
    d.isLevelUnlockable = row.offer == Offer::Level || row.offer == Offer::LevelOrGold;
    d.levelUnlock = row.level;
    d.goldCost = d.isGoldUnlockable ? RoundTo(1500.0f + 23500.0f * curve, 250) : 0;
    d.diamondCost = d.isDiamondUnlockable ? RoundTo(50.0f + 550.0f * curve, 10) : 0;
    d.unlockInfo = d.isLevelUnlockable ? "in the chest of level " + std::to_string(row.level) : "";
    list->Cars.push_back(std::move(d));
  }
  return list;
}

}  // namespace

std::array<int, 5> CarStatsFor(const CarDriving& d) {
  return {Bar(d.topSpeed, kStatRanges[0]), Bar(d.force, kStatRanges[1]), Bar(d.turn, kStatRanges[2]),
          Bar(d.nitro, kStatRanges[3]), Bar(d.toughness, kStatRanges[4])};
}

CarDriving CatalogueDriving(int index) {
  if (index < 0 || index >= kCatalogueSize) return {};
  return kCars[static_cast<std::size_t>(index)].drive;
}

CarLook CatalogueLook(int index) {
  if (index < 0 || index >= kCatalogueSize) return {};
  const CarRow& row = kCars[static_cast<std::size_t>(index)];
  CarLook look;
  look.type = game::CatalogueTypeOf(index);
  look.variant = game::CatalogueVariantOf(index);
  look.paint = row.paint;
  look.accent = row.accent;
  return look;
}

std::shared_ptr<const game::CarsList> MakeCarCatalogue() {
  static const std::shared_ptr<const game::CarsList> list = Build();
  return list;
}

const std::vector<int>& OpponentPool(int level) {
  static const std::vector<int> none;
  return level >= 1 && static_cast<std::size_t>(level) <= kPools.size() ? kPools[static_cast<std::size_t>(level - 1)] : none;
}

std::shared_ptr<const game::InventoryCar> MakeOpponentPools(const game::CarsList& catalogue) {
  auto inv = std::make_shared<game::InventoryCar>();
  for (int level = 1; level <= static_cast<int>(kPools.size()); ++level) {
    game::ItemCar pool;
    for (int i : OpponentPool(level))
      if (i >= 0 && static_cast<std::size_t>(i) < catalogue.Cars.size()) pool.Cars.push_back(catalogue.Cars[static_cast<std::size_t>(i)].carTemplate);
    inv->inventoryItem.push_back(std::move(pool));
  }
  inv->b_Countdown = true;  // every race starts with the countdown
  return inv;
}

}  // namespace content
