#include "race/Cam_Follow.h"

#include "race/CarController.h"

namespace game {

void Cam_Follow::InitCamera(CarController* car, int splitscreen) {
  splitScreen = splitscreen;
  if (car) target = car->camTarget;
}

}  // namespace game
