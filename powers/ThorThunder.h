#pragma once
// ThorThunder: a thunder spark that runs from car to car.
//
// Every frame, while `targets` is not empty, it moves toward the first one at 10 units a second
// and, once exactly on it, drops it and runs on to the next. A target that has been destroyed or
// taken off the road is dropped at once, so the spark never waits on a car that is gone.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class ThorThunder : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> targets;

  static constexpr float kSpeed = 10.0f;

 protected:
  void Update() override;
};

}  // namespace game
