#pragma once
// Surface grip: a table of the floor kinds a car can drive on (by the tag of the object under it)
// and the grip values a car adopts on each. The scene object "Surface_Manager" holds the table of
// a track; cars pick it up at start.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace game {

struct _Surface {
  std::string _Tag = "Asphalt";
  float CoeffZWhenCarIsSlow = 1.5f;
  float GripForward = 1.0f;
  float BrakeForce = 20.0f;
  float SlideCoeff = 0.12f;
  float SlideEulerAngleY = 10.0f;
};

struct grip_Datas {
  std::vector<_Surface> listOfSurface;
};

class SurfaceManager : public platform::Component {
 public:
  std::shared_ptr<const grip_Datas> grip;
};

}  // namespace game
