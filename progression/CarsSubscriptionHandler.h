#pragma once
// CarsSubscriptionHandler: the car pass, fifteen world days of a car a day (how a pass opens its
// days is in SubscriptionHandler.h; its days are CarSubRewardButtons).
#include "platform/core/Ref.h"
#include "progression/SubscriptionHandler.h"

namespace game {

class CarsSubscriptionHandler : public SubscriptionHandler {
 public:
  platform::Ref<platform::GameObject> carSubCanvas;  // the car pass's calendar screen

  CarsSubscriptionHandler() : SubscriptionHandler(kCarsPass) {}
  platform::GameObject* calendar() const override { return carSubCanvas.get(); }
};

}  // namespace game
