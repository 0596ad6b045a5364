#include "race/Autopilot.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"

using namespace platform;

namespace game {

void Autopilot::Press(KeyCode key, bool down) {
  if (key == KeyCode::None || input().GetKey(key) == down) return;
  input().SetKey(key, down);
  if (onRecord) {
    // The key takes effect at the start of the next frame.
    const double at = time().unscaledTimeSinceLevelLoad() + time().unscaledDeltaTime();
    char line[96];
    const std::string name(KeyCodeName(key));
    std::snprintf(line, sizeof line, "%.6f %s %s", at, down ? "down" : "up", name.c_str());
    onRecord(line);
  }
}

void Autopilot::Update() {
  if (time().timeSinceLevelLoad() < startAfter) return;
  if (!car_)
    for (CarController* cc : scene().FindObjectsOfType<CarController>())
      if (cc->playerNumber == 1) car_ = cc;
  CarController* car = car_.get();
  if (!car) return;
  // Past the line the race is over for the player: the keys are let go, as a player's hands
  // leave them for the result board (which then has the arrows and Enter to itself).
  if (car->raceIsFinished) {
    for (KeyCode k : {car->key_Left, car->key_Right, car->key_Up, car->key_Down, car->key_Respawn}) Press(k, false);
    return;
  }
  const CarPathFollow* follow = car->carPathFollow.get();
  const GameObject* marker = follow ? follow->target.get() : nullptr;
  if (!marker) return;
  Vector3 toMarker = marker->transform().position() - car->transform().position();
  toMarker.y = 0.0f;
  Vector3 forward = car->transform().forward();
  forward.y = 0.0f;
  const float angle = math::SignedAngle(forward, toMarker, math::Up);  // positive: marker to the right
  if (Unstick(*car, angle)) return;
  Press(car->key_Down, false);
  Press(car->key_Right, angle > deadBandDegrees);
  Press(car->key_Left, angle < -deadBandDegrees);
  Press(car->key_Up, std::abs(angle) < liftOffDegrees);
}

bool Autopilot::Unstick(CarController& car, float markerAngle) {
  // Held on the grid, off the road, paused or done: nothing to get out of.
  const bool held = car.b_CountdownActivate || car.b_CarIsRespawning || car.b_Pause || car.raceIsFinished;
  return stuck_.Check(car, time().timeSinceLevelLoad(), held, markerAngle, deadBandDegrees,
                      {backOutAfter, backOutFor, respawnAfter, headway},
                      [this](platform::KeyCode key, bool down) { Press(key, down); }) != StuckCar::Outcome::Free;
}

void Autopilot::OnDisable() {
  if (CarController* car = car_.get())
    for (KeyCode k : {car->key_Left, car->key_Right, car->key_Up, car->key_Down, car->key_Respawn}) Press(k, false);
}

}  // namespace game
