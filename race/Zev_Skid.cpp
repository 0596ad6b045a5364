#include "race/Zev_Skid.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/TrailRenderer.h"
#include "race/CarController.h"
#include "race/CarDriver.h"

using namespace platform;

namespace game {

void Zev_Skid::Start() {
  if (Auto) SetUp();
}

void Zev_Skid::SetUp() {
  const Transform& root = transform();
  if (const Transform* skid = root.FindDeep("a_Skid")) carSkidSound = skid->gameObject().GetComponent<AudioSource>();
  if (const Transform* front = root.FindDeep("Front_Ray_SlowCar")) Front_Ray = &front->gameObject();
  carController = GetComponent<CarController>();
  carAI = GetComponent<CarDriver>();
  Grp_Wheels.clear();
  listCurrentTrail.clear();
  holders_.clear();
  wheelIndex_.clear();
  if (const CarController* cc = carController.get()) {
    for (std::size_t n = 0; n < cc->Wheel_X_Rotate.size(); ++n)
      if (GameObject* h = cc->Wheel_X_Rotate[n].get())
        if (Transform* group = h->transform().parent()) {
          Grp_Wheels.emplace_back(&group->gameObject());
          listCurrentTrail.emplace_back();
          holders_.emplace_back(h);
          wheelIndex_.push_back(n);
        }
    rayDistance = cc->SpringHeight;
  }
}

void Zev_Skid::FixedUpdate() {
  AudioSource* skid = carSkidSound.get();
  const CarDriver* ai = carAI.get();
  // A computer car skids as the player's does, from full lock at speed, and also while its
  // driver reports a hard contact.
  if (skid && ai && ai->enabled() && carController) skid->mute = !(carController->Once || ai->HardContact());
  // A car taken off the road to respawn marks nothing: it is hidden, and its trails would
  // stretch across the house to where it reappears.
  const bool respawning = carController && carController->b_CarIsRespawning;
  const bool audible = skid && !skid->mute && !respawning;

  // A skid starts: a fresh trail under every wheel, on the floor below it.
  if (audible && lastFrameSkid && ObjTrail) {
    for (std::size_t i = 0; i < Grp_Wheels.size(); ++i) {
      GameObject* group = Grp_Wheels[i].get();
      if (!group) continue;
      const GameObject* holder = i < holders_.size() ? holders_[i].get() : nullptr;
      const float wheelHeight = holder ? holder->transform().localPosition().y : 0.0f;
      Detach(i);
      GameObject* trail = scene().Instantiate(*ObjTrail, &group->transform());
      trail->transform().SetLocalPosition(Vector3(0.0f, wheelHeight - rayDistance + OffsetYPosition, 0.0f));
      listCurrentTrail[i] = trail;
    }
  }

  // A wheel whose trail is already let go lays none until the next skid starts. Whether a wheel
  // is on the ground the car's own suspension ray of it tells; the front ray is cast only while
  // the skid is heard and some wheel still lays a trail (a silent car lets go of its trails
  // without casting any: most cars, most of the race).
  const CarController* cc = carController.get();
  auto laying = [&](std::size_t i) { return i < listCurrentTrail.size() && listCurrentTrail[i]; };
  bool anyLaying = false;
  for (std::size_t i = 0; i < Grp_Wheels.size(); ++i) anyLaying = anyLaying || laying(i);
  bool frontOnGround = audible && anyLaying;
  if (const GameObject* front = Front_Ray.get(); frontOnGround && front) {
    RaycastHit hit;
    const Transform& from = front->transform();
    frontOnGround = scene().physics().Raycast(from.position(), -from.up(), hit, rayDistance,
                                              cc ? cc->myLayerMask : DefaultRaycastLayers());
  }
  for (std::size_t i = 0; i < Grp_Wheels.size(); ++i) {
    if (!laying(i)) continue;
    const bool grounded = cc && i < wheelIndex_.size() && cc->WheelTouchesGround(wheelIndex_[i]);
    if (!(frontOnGround && Grp_Wheels[i] && grounded)) Detach(i);
  }
  lastFrameSkid = !audible;
}

void Zev_Skid::Detach(std::size_t wheel) {
  if (wheel >= listCurrentTrail.size()) return;
  GameObject* trail = listCurrentTrail[wheel].get();
  listCurrentTrail[wheel].reset();
  if (!trail) return;
  trail->transform().SetParent(nullptr, true);
  if (auto* ribbon = trail->GetComponent<TrailRenderer>()) ribbon->emitting = false;
  detached_.emplace_back(trail);
  if (detachedTrails() > maxDetachedTrails) {
    scene().Destroy(detached_.front().get());
    detached_.erase(detached_.begin());
  }
}

std::size_t Zev_Skid::detachedTrails() {
  std::erase_if(detached_, [](const Ref<GameObject>& t) { return !t || t->isDestroying(); });
  return detached_.size();
}

}  // namespace game
