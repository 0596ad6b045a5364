#pragma once
// CarPowerLooks: what a car's power states borrow from the race's power controls, which sit above
// the race: the charges' models and sounds, the bursts, the bull's hit sphere and the race music,
// and a word back when the car stops being a tank. The power controls implement it; a car finds
// them with FindObjectOfType<CarPowerLooks>() and goes without when there are none.
#include "platform/core/ObjectTemplate.h"

namespace platform {
class AudioSource;
}

namespace game {

class CarPowerLooks {
 public:
  virtual ~CarPowerLooks() = default;
  // The bull's or the horse's model, shown in place of the car while the charge runs.
  virtual const platform::TemplateRef& ChargeModel(bool bull) const = 0;
  // The burst shown where a charge or a tank starts and ends.
  virtual const platform::TemplateRef& BurstEffect() const = 0;
  // The invisible sphere that a charging bull leaves on each car it hits.
  virtual const platform::TemplateRef& ChargeHitSphere() const = 0;
  virtual platform::AudioSource* RaceMusic() const = 0;
  // The charge's start or loop sound.
  virtual platform::AudioSource* ChargeSound(bool bull, bool loop) const = 0;
  // The car is no longer a tank (its last tank state ended).
  virtual void OnTankEnded() = 0;
};

}  // namespace game
