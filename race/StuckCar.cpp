/*
 * Watches route progress frame by frame and escalates from driving freely to reversing to a
 * respawn press. The caller must pass the same clock each time, since the marks kept between calls
 * are times on it.
 */
#include "race/StuckCar.h"

#include "race/CarController.h"
#include "race/CarPathFollow.h"

namespace game {

StuckCar::Outcome StuckCar::Check(const CarController& car, double now, bool held, float bearing, float deadBand,
                                  const Times& times, const PressKey& press) {
  if (respawnHeld_) {  // one frame down is a press
    press(car.key_Respawn, false);
    respawnHeld_ = false;
  }
  const CarPathFollow* follow = car.carPathFollow.get();
  const float progress = follow ? follow->totalDistanceCovered : 0.0f;
  // The mark moves only here, so slow creeping adds up: with headway 1 and a mark at 10, 10.6 is
  // still stuck and 11.1 is free. Zero means no mark yet.
  if (held || progress > lastProgress_ + times.headway || lastHeadwayAt_ == 0.0) {
    lastProgress_ = progress;
    lastHeadwayAt_ = now;
    backingUntil_ = -1.0;
    return Outcome::Free;
  }
  const double stuckFor = now - lastHeadwayAt_;
  if (stuckFor >= times.respawnAfter) {
    press(car.key_Down, false);
    press(car.key_Respawn, true);
    respawnHeld_ = true;
    lastHeadwayAt_ = now;
    backingUntil_ = -1.0;
    return Outcome::Respawned;
  }
  // The end time stays set once passed, which allows one reversal until headway or a respawn
  // resets it to -1.
  if (stuckFor >= times.backOutAfter && backingUntil_ < 0.0) backingUntil_ = now + times.backOutFor;
  if (backingUntil_ >= 0.0 && now < backingUntil_) {
    // In reverse the steering turns the other way: steering away from the target swings the nose
    // toward it.
    press(car.key_Up, false);
    press(car.key_Down, true);
    press(car.key_Left, bearing > deadBand);
    press(car.key_Right, bearing < -deadBand);
    return Outcome::BackingOut;
  }
  return Outcome::Free;
}

}  // namespace game
