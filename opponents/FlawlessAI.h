#pragma once
// FlawlessAI: a physics-free prop that glides along a route circuit (a toy train, a wind-up
// mouse). Each frame it moves straight toward its current route point by at most `speed` units
// (per frame, not scaled by time) and, once within a unit of it, takes the route point one unit
// further on. It turns smoothly about the vertical as it goes.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/route/RouteCircuit.h"

namespace game {

class FlawlessAI : public platform::Component {
 public:
  float speed = 0.0f;  // units per frame
  platform::Ref<platform::GameObject> target;  // its children are the prop's start points
  std::vector<platform::Ref<platform::GameObject>> allPoints;
  platform::Vector3 currentTarget{0.0f};
  int counter = 0;
  platform::Ref<platform::RouteCircuit> routeCircuit;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool bound_ = false;
};

}  // namespace game
