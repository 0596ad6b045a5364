#pragma once
// Race set-up assets: the opponent pools per level with the mobile tuning (InventoryCar), the global
// preferences (InventoryGlobalPrefs) and the default bindings asset (DefaultInputsValues).
#include <string>
#include <vector>

#include "platform/core/ObjectTemplate.h"

namespace game {

// One level's pool of opponent car templates.
struct ItemCar {
  std::vector<platform::TemplateRef> Cars;
};

struct InventoryCar {
  std::vector<ItemCar> inventoryItem;  // entry L - 1 is the opponent pool of level L
  bool b_mobile = false;
  float mobileMaxSpeedOffset = 0.0f;
  float mobileWheelStearingOffsetReactivity = 0.0f;
  bool b_Countdown = true;
  bool b_LapCounter = true;  // not read
};

struct ItemGlobalPrefs {
  bool b_TestMode = false;
  platform::TemplateRef Canvas_TestMode;
};

struct InventoryGlobalPrefs {
  std::vector<ItemGlobalPrefs> inventoryItem;  // only entry 0 is used
};

// Default bindings per player (0 = player 1): binding names read by position.
struct DefaultInputsValues {
  struct Player {
    std::vector<std::string> Desktop;
    std::vector<std::string> Gamepad;
  };
  std::vector<Player> ListOfInputs;
};

}  // namespace game
