#pragma once
// GemsSubscriptionHandler: the diamond pass, fifteen world days of 120 diamonds a day (how a pass
// opens its days is in SubscriptionHandler.h; its days are GemSubRewardButtons).
#include "platform/core/Ref.h"
#include "progression/SubscriptionHandler.h"

namespace game {

class GemsSubscriptionHandler : public SubscriptionHandler {
 public:
  platform::Ref<platform::GameObject> gemSubCanvas;  // the diamond pass's calendar screen

  GemsSubscriptionHandler() : SubscriptionHandler(kGemsPass) {}
  platform::GameObject* calendar() const override { return gemSubCanvas.get(); }
};

}  // namespace game
