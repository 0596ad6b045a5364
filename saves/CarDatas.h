#pragma once
// CarDatas: one entry of the car catalogue (CarsList). The index in the catalogue is the car's
// number everywhere (saved keys, rewards); `carIndex` only helps the data author.
#include <string>
#include <vector>

#include "platform/core/ObjectTemplate.h"
#include "saves/CarsType.h"

namespace game {

struct CarDatas {
  int carIndex = 0;
  std::string carName;                    // key of the name in table "Car Menu"
  platform::TemplateRef carTemplate;      // the car the race instantiates for the player
  CarsType carType = CarsType::Antique;
  std::string specialQualityString;       // caption shown as it is
  std::vector<int> carStats = std::vector<int>(5, 0);  // the stat bars
  int reputationStars = 0;                // 0-5
  bool isFreeCar = false;                 // owned without unlocking
  std::string unlockInfo;                 // note for the data author; not shown
  bool isLevelUnlockable = false;
  bool isGoldUnlockable = false;
  bool isDiamondUnlockable = false;
  int levelUnlock = 0;                    // the level named in the unlock hint
  int goldCost = 0;
  int diamondCost = 0;
};

}  // namespace game
