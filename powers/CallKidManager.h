#pragma once
// CallKidManager: calls the child, Zuvor, onto the track (one per track scene).
//
// The child figures stand hidden at spawn points beside the route. Called, the manager plays the
// child's voice, picks the figure nearest the leading computer car (a random one when no
// computer car has made progress yet), shows the entry effect there and, a second later, the
// figure. The figure stays 60 s and grabs the cars that come near (PickUpCar); it is hidden after
// its time only once it holds no car.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

namespace game {

class CarController;

class CallKidManager : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> spwanPoints;  // the child figures
  platform::TemplateRef spwanEffect;
  platform::TemplateRef boyTemplate;
  platform::Ref<platform::GameObject> carTarget;
  platform::Ref<platform::AudioSource> boySnd;

  // Seconds from the call to the figure showing, and the figure's time on the track.
  static constexpr float kRevealDelay = 1.0f;
  static constexpr float kShowTime = 60.0f;

  void StartCallTheKid();
  platform::GameObject* GetSpwanPoint();
  // Respawns `car` once nothing holds it any more (a car dropped while still frozen).
  void RespawnWhenFree(CarController& car);

 private:
  platform::Sequence CallTheBoy();
  platform::Sequence RespawnWhenFreeSequence(platform::Ref<CarController> car);
};

}  // namespace game
