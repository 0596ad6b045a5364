/*
 * Moves the spark along its list of targets, dropping unusable ones from the front before it reads
 * a position.
 */
#include "powers/ThorThunder.h"

#include "platform/time/Time.h"

using namespace platform;

namespace game {

void ThorThunder::Update() {
  while (!targets.empty()) {
    GameObject* first = targets.front().get();
    if (first && !first->isDestroying() && first->activeInHierarchy()) break;
    targets.erase(targets.begin());
  }
  if (targets.empty()) return;
  const Vector3 goal = targets.front()->transform().position();
  // A frame of 0.02 s allows a step of 0.2 units.
  const Vector3 next = math::MoveTowards(transform().position(), goal, kSpeed * time().deltaTime());
  transform().SetPosition(next);
  if (next == goal) targets.erase(targets.begin());
}

}  // namespace game
