#pragma once
// CarTemplates: the object templates of the race cars.
//
// Every car has the same hierarchy: a root tagged "Car" with its rigid body, `CarController`,
// `CarPathFollow` and `CarAI` (enabled: the race manager switches it off on the player's car),
// and children for the colliders, the four ray points and wheels, the force point, the camera
// target, the roof trigger, the visual body and the sound sources. Cars differ by look and
// tuning, given in a CarSpec.
#include <string>

#include "platform/core/ObjectTemplate.h"
#include "platform/math/Math.h"

namespace content {

struct CarSpec {
  std::string name = "Car";
  platform::Vector4 bodyColour{0.85f, 0.15f, 0.1f, 1.0f};
  float maxSpeed = 3.0f;   // units/s: the base speed cap of every toy car
};

platform::TemplateRef MakeCarTemplate(const CarSpec& spec);

}  // namespace content
