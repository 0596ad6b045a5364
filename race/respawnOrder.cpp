/*
 * Keeps a queue of respawning cars in which listNumber records the checkpoint numbers already
 * claimed. Joining a queue whose number is claimed leaves the car waiting; leaving gives the
 * number to the first car in line for it. Cars poll carCanGoToRespawnPosition for their turn, and
 * carCanRespawn checks the spot itself through physics.
 */
#include "race/respawnOrder.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "race/CarController.h"

using namespace platform;

namespace game {

namespace {
// Half extents of the box that must be free of other cars before a car reappears: narrow across
// the car, tall and as long as a car.
const Vector3 kSpotHalfExtents{0.1f, 0.5f, 0.5f};
// Longest wait for a free spot, from the start of the respawn.
constexpr float kMaxSpotWait = 5.0f;
}  // namespace

void respawnOrder::Start() {
  _timer.assign(scene().FindGameObjectsWithTag("Checkpoint").size(), 0.0f);
}

int respawnOrder::CheckpointNumber(const GameObject* checkpoint) {
  if (!checkpoint) return 0;
  const std::string& name = checkpoint->name();
  int n = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  // The whole name must be digits: "12" gives 12, while "12a" stops early and an empty or
  // overflowing name fails, all giving 0. Such checkpoints therefore share one number and queue
  // behind each other.
  if (ec != std::errc() || end != name.data() + name.size()) return 0;
  return n;
}

GameObject* respawnOrder::TutorialCheckpoint(GameObject* checkpoint) const {
  if (isTutorialRespwaner && !isNitroTaken && CheckpointNumber(checkpoint) >= kTutorialFirstLockedCheckpoint)
    return fixedPoint.get();
  return checkpoint;
}

void respawnOrder::Zev_AddCarToRespawnList(CarController& car, GameObject* checkpoint) {
  // Done first, so a number held by a destroyed car cannot keep the newcomer waiting.
  DropGoneCars();
  checkpoint = TutorialCheckpoint(checkpoint);
  carList.emplace_back(&car);
  checkPointNumber.emplace_back(checkpoint);
  canMove.push_back(true);
  // Must run before the number is listed below; otherwise the car would find its own claim and
  // wait on itself.
  returnCarCanMove(car, checkpoint, carList.size() - 1);
  const int n = CheckpointNumber(checkpoint);
  if (std::find(listNumber.begin(), listNumber.end(), n) == listNumber.end()) listNumber.push_back(n);
}

void respawnOrder::returnCarCanMove(CarController&, GameObject* checkpoint, std::size_t index) {
  if (index >= canMove.size()) return;
  if (listNumber.empty()) {
    canMove[index] = true;
    return;
  }
  const int n = CheckpointNumber(checkpoint);
  // With 7 claimed, a second car for 7 waits, while a car for 8 keeps the true it was queued with.
  if (std::find(listNumber.begin(), listNumber.end(), n) != listNumber.end()) canMove[index] = false;
}

bool respawnOrder::carCanGoToRespawnPosition(const CarController& car) const {
  for (std::size_t i = 0; i < carList.size(); ++i)
    if (carList[i].get() == &car && canMove[i]) return true;
  return false;
}

bool respawnOrder::carCanRespawn(const CarController& car) {
  const Transform& tf = car.transform();
  // Each other car counts once, however many of its colliders reach into the box.
  std::set<const GameObject*> others;
  for (Collider* c : scene().physics().OverlapBox(tf.position(), kSpotHalfExtents, tf.rotation())) {
    // A collider that belongs to a body is credited to the body's object, so a car's child
    // colliders lead to the tagged car and the car does not block itself.
    const RigidBody* body = c->attachedRigidbody();
    const GameObject* owner = body ? &body->gameObject() : &c->gameObject();
    if (owner == &car.gameObject() || owner->tag() != "Car") continue;
    others.insert(owner);
  }
  // The time limit lets the car reappear even if the spot never clears.
  return !others.empty() && car.respwanWaitTime < kMaxSpotWait;
}

bool respawnOrder::UpdateCarToRespawn(const CarController& car) {
  for (std::size_t i = 0; i < carList.size(); ++i)
    if (carList[i].get() == &car) {
      Leave(i);
      return true;
    }
  Leave(carList.size());
  return true;
}

void respawnOrder::Leave(std::size_t index) {
  int n = 0;
  if (index < carList.size()) {
    const int mine = CheckpointNumber(checkPointNumber[index].get());
    // The claim is dropped even if the leaving car was only waiting; the loop below then gives it
    // back to the holder, which stands earlier in the queue.
    const auto kept = std::remove(listNumber.begin(), listNumber.end(), mine);
    if (kept != listNumber.end()) n = mine;
    listNumber.erase(kept, listNumber.end());
    const auto at = static_cast<std::ptrdiff_t>(index);
    // The three lists are erased at the same index to stay parallel.
    carList.erase(carList.begin() + at);
    checkPointNumber.erase(checkPointNumber.begin() + at);
    canMove.erase(canMove.begin() + at);
  }
  // The next car waiting for the same checkpoint may go now.
  for (std::size_t i = 0; i < carList.size(); ++i) {
    // With A, B and C queued for 7, A leaving frees B, lists 7 again and stops, so C still waits.
    if (CheckpointNumber(checkPointNumber[i].get()) != n) continue;
    canMove[i] = true;
    listNumber.push_back(n);
    break;
  }
}

void respawnOrder::DropGoneCars() {
  // Runs from the back because Leave erases entries: only those already visited shift. A turn
  // passed to another gone car lands at a lower index and is passed on when the loop reaches it.
  for (std::size_t i = carList.size(); i-- > 0;)
    if (!carList[i]) Leave(i);
}

}  // namespace game
