/*
 * Advances a car along the route by comparing its position with the route point at its progress,
 * then derives the lap and total distance from that progress. OnEnable looks up the marker, route
 * and lap counter by object name, and Update relies on the first two. The order in Update matters:
 * progress moves, then wraps into a new lap, and the total is taken from the wrapped value.
 */
#include "race/CarPathFollow.h"

#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "race/CarController.h"
#include "race/LapCounter.h"

using namespace platform;

namespace game {

int CarPathFollow::PlayerNumber() const {
  const CarController* cc = GetComponent<CarController>();
  return cc ? cc->playerNumber.get() : 0;
}

void CarPathFollow::OnEnable() {
  if (bound_) return;  // binds once, when first enabled
  bound_ = true;
  MultiplayerUpdateCarFollowtarget();
  if (GameObject* path = scene().Find("Track_Path")) Track = path->GetComponent<RouteCircuit>();
  pathExist = Track && Track->waypointCount() >= 1;
  if (GameObject* line = scene().Find("StartLine_lapCounter")) sLapCounter = line->GetComponent<LapCounter>();
  carPathFollow = this;
}

void CarPathFollow::MultiplayerUpdateCarFollowtarget() {
  if (GameObject* marker = scene().Find("P" + std::to_string(PlayerNumber()) + "_Target")) target = marker;
}

RoutePoint CarPathFollow::progressPoint() const {
  if (RouteCircuit* route = Track.get()) return route->GetRoutePoint(progressDistance);
  return {};
}

void CarPathFollow::Update() {
  RouteCircuit* route = Track.get();
  GameObject* marker = target.get();
  // Without a route of some length there is nothing to follow or count.
  if (!route || !pathExist || !(route->Length() > 0.0f)) return;
  const float length = route->Length();

  // Without a marker this method does not advance the progress either.
  if (marker) {
    const RoutePoint ahead = route->GetRoutePoint(progressDistance + kMarkerLead);
    const RoutePoint here = route->GetRoutePoint(progressDistance);
    marker->transform().SetPosition(ahead.position);
    if (math::Magnitude(here.direction) > 0.0f) marker->transform().SetRotation(math::LookRotation(here.direction));
    const Vector3 delta = here.position - transform().position();
    // A negative dot product means the point lies behind the car along the route. A car 2 units
    // past it gains 1; one still short of it gains nothing.
    if (glm::dot(here.direction, delta) < 0.0f) progressDistance += 0.5f * math::Magnitude(delta);
  }

  if (progressDistance / length > 1.0f) {
    ++iLapCounter;
    progressDistance = std::fmod(progressDistance, length);
  }
  // With a length of 100, progress 103 on lap 1 becomes 3 on lap 2, and the total stays 103.
  totalDistanceCovered = progressDistance + length * static_cast<float>(iLapCounter - 1);

  if (marker && math::Distance(transform().position(), marker->transform().position()) > kStrayDistance)
    if (CarController* cc = GetComponent<CarController>()) cc->RespawnTheCar("stray");
}

}  // namespace game
