#pragma once
// PowerKeys: the saved keys of the ten powers (PrefsStore, ints).
//
// Each power has a display name P that composes its per-power keys: P + "Time" (active time in
// seconds), P + "UpgradeCount" (upgrade progress in percent) and P + "CurrentUpateCount" (upgrades
// bought; the spelling is part of the save format). Its count key (units held, default 5) is a
// name of its own. Chest, daily and wheel rewards name powers by a separate 1-based power index
// whose order differs from the table's: PowerCountKeyByIndex maps it.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

struct PowerKeys {
  std::string_view name;       // P
  std::string_view countKey;   // units held
  std::string_view timeKey;    // P + "Time"
  int raceTimeDefault;         // seconds, the default the race reads P + "Time" with
};

namespace keys {

inline constexpr int PowerCountDefault = 5;

// nitro, fire ball, freeze ball, slow-down, bull charge, horse charge, tank, police, the child,
// the agent's car.
inline constexpr std::array<PowerKeys, 10> Powers{{
    {"Nitros", "NitroCount", "NitrosTime", 3},
    {"Fireball", "FireBallCount", "FireballTime", 3},
    {"Freeze", "FreezeBallCount", "FreezeTime", 3},
    {"Slow Down", "TorendoCount", "Slow DownTime", 5},
    {"Bull Power", "BullSummonCount", "Bull PowerTime", 5},
    {"Horse Power", "HorseSummonCount", "Horse PowerTime", 5},
    {"Tank Power", "TankSummonCount", "Tank PowerTime", 5},
    {"Call Police", "CallPoliceCount", "Call PoliceTime", 10},
    {"Call Kid", "CallKidCount", "Call KidTime", 10},
    {"Call Johnwick", "CallJW", "Call JohnwickTime", 10},
}};

// Power index 1-10 (chest, daily and wheel rewards) -> count key; entry 0 is unused.
inline constexpr std::array<std::string_view, 11> PowerCountKeyByIndexTable{
    "",
    "FireBallCount",
    "FreezeBallCount",
    "NitroCount",
    "TorendoCount",
    "BullSummonCount",
    "HorseSummonCount",
    "TankSummonCount",
    "CallPoliceCount",
    "CallKidCount",
    "CallJW",
};

// The count key of power index 1-10; empty for any other index.
constexpr std::string_view PowerCountKeyByIndex(int index) {
  return index >= 1 && index <= 10 ? PowerCountKeyByIndexTable[static_cast<std::size_t>(index)] : std::string_view{};
}

// The table entry whose display name is `name`, or null.
constexpr const PowerKeys* FindPower(std::string_view name) {
  for (const PowerKeys& p : Powers)
    if (p.name == name) return &p;
  return nullptr;
}

// P + "Time", P + "UpgradeCount", P + "CurrentUpateCount".
inline std::string PowerTime(std::string_view power) { return std::string(power) + "Time"; }
inline std::string PowerUpgradeCount(std::string_view power) { return std::string(power) + "UpgradeCount"; }
inline std::string PowerCurrentUpateCount(std::string_view power) { return std::string(power) + "CurrentUpateCount"; }

}  // namespace keys
}  // namespace game
