/*
 * Chases a route one point at a time: the first enable sets the start position and first point,
 * then each update either steps toward the point or picks the next.
 */
#include "opponents/FlawlessAI.h"

#include "platform/time/Time.h"

using namespace platform;

namespace game {

void FlawlessAI::OnEnable() {
  // Enabling again keeps the progress made and does not append the start points twice.
  if (bound_) return;
  bound_ = true;
  if (GameObject* holder = target.get()) {
    Transform& t = holder->transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) allPoints.emplace_back(&t.GetChild(i)->gameObject());
  }
  // A counter outside the list leaves the object where it stands.
  if (counter >= 0 && static_cast<std::size_t>(counter) < allPoints.size())
    if (GameObject* p = allPoints[static_cast<std::size_t>(counter)].get()) transform().SetPosition(p->transform().position());
  if (RouteCircuit* route = routeCircuit.get()) currentTarget = route->GetRoutePosition(0.0f);
}

void FlawlessAI::Update() {
  RouteCircuit* route = routeCircuit.get();
  if (!route) return;
  Transform& t = transform();
  const Vector3 position = t.position();
  if (math::Distance(position, currentTarget) > 1.0f) {
    t.SetPosition(math::MoveTowards(position, currentTarget, speed));
    Vector3 flat = position - currentTarget;
    flat.y = 0.0f;
    // With the point straight above or below there is no heading to turn to.
    if (math::Magnitude(flat) >= 1e-5f)
      t.SetRotation(math::Slerp(t.rotation(), math::LookRotation(flat), time().deltaTime() * 10.0f));
  } else {
    ++counter;
    currentTarget = route->GetRoutePosition(static_cast<float>(counter));
  }
}

}  // namespace game
