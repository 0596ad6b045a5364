#pragma once
// JohnWickCar: the agent's car (an ambient computer car) and its missiles.
//
// Each time the car comes out it lists every computer driver on the track but its own. Every
// physics tick it looks through that list in order and fires one missile at the first car closer
// than 3 units, which then leaves the list: each car is shot at most once per appearance, and at
// most one missile leaves per tick. The missile starts at the agent's car, facing its target.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

namespace game {

class CarAI;

class JohnWickCar : public platform::Component {
 public:
  platform::TemplateRef missile;
  platform::Ref<CarAI> carAI;  // the agent's own driver
  std::vector<platform::Ref<CarAI>> otherCars;  // still to be shot

  // Range of the missiles, and how long a missile lives if it meets nothing.
  static constexpr float kRange = 3.0f;
  static constexpr float kMissileLife = 4.0f;

  // Missiles fired in this appearance.
  int missilesFired() const { return fired_; }

 protected:
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void Fire(CarAI& target);
  int fired_ = 0;
};

}  // namespace game
