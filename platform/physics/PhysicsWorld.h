#pragma once
// Physics: rigid bodies, colliders, queries and contact events of one scene, on Bullet.
//
// What it is for. Each Scene owns one PhysicsWorld (scene.physics()). Game code puts RigidBody and
// collider components (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider) on objects,
// pushes bodies with forces, asks the world ray casts and overlap queries, and hears
// OnTriggerEnter/Exit and OnCollisionEnter/Exit on its components.
//
// How it works. Components register with the world when they are enabled (OnEnable) and leave
// it when disabled, deactivated or destroyed (OnDisable); shapes are built lazily, before the
// next step or query, so a builder may set fields after AddComponent. A RigidBody is one
// btRigidBody whose compound shape holds its solid parts; each static collider is one static
// object; trigger volumes stay out of the Bullet world and are tested against it after each step
// (contactTest), which gives the exact first and last step of an overlap. Once per physics tick
// (Tick, called by the scene after the FixedUpdates):
//   1. pending registrations are applied; transforms that game code moved since the world last
//      wrote them are pushed in (bodies teleport keeping their velocity, static colliders move,
//      kinematic bodies follow); tuning fields (mass, drag, gravity) are applied;
//   2. one Bullet step of dt;
//   3. dynamic bodies write their pose into their transforms (and remember the change stamp, so
//      that their own write does not count as a move by game code);
//   4. contact and trigger pairs are compared with the last step's, and the events are delivered
//      in a fixed order: trigger pairs, then contact pairs, each sorted by creation order.
//
// Decisions a reader would otherwise reverse-engineer:
//   - Events are per body. A trigger pair is (trigger collider, other body or static collider):
//     a car with three colliders crossing a volume gives one enter and one exit (when its last
//     collider leaves). A rigid body must take part: static trigger with static collider, and
//     trigger with trigger, give nothing. The trigger's object hears OnTriggerEnter(the other
//     body's object, or the static collider's object); that object hears
//     OnTriggerEnter(the trigger's object). Contact pairs are (body, body or static collider),
//     delivered to both body objects (or static collider objects).
//   - A pair whose party leaves the world (component disabled, object deactivated or destroyed)
//     ends quietly: no exit event, and a fresh enter when it comes back overlapping. A body that
//     keeps existing while its colliders are switched off does leave its pairs with an exit.
//   - Events are collected first and delivered after, to components that are enabled on an
//     active object not scheduled for destruction, checked before every call; so a handler may
//     destroy or deactivate anything.
//   - Queries ignore triggers and disabled colliders, and use only their layer mask (not the
//     collision matrix). A ray ignores a box, sphere or capsule that contains its origin, and hits
//     meshes on their front faces only (see MeshCollider). Boxes, spheres and capsules are met
//     with closed-form ray tests of the shapes Bullet collides with (a box's edges rounded by its
//     collision margin), so a hit lies on the surface; meshes go through Bullet's triangle tree.
//     Short rays find the static colliders on a grid over the ground (see RayGrid), longer ones
//     walk the broadphase. Of two hits at exactly the same distance the one met first wins: on a
//     short ray, static colliders in creation order, then bodies. Directions need not be normalised;
//     distances are along the normalised direction. Queries see moved transforms after the next
//     tick, or at once after SyncTransforms(); enabled and disabled colliders count at once.
//   - Layers: the matrix filters contacts and triggers per collider pair.
//   - Friction and bounciness combine by averaging the two colliders' values.
//   - Same inputs, same results: bodies and colliders are kept in creation order, pairs are
//     sorted, nothing reads a clock. Bullet's compound child filter and contact-added callback are
//     process-wide function pointers; the world sets them to stateless functions that only act on
//     objects of ours.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"

namespace platform {

class Scene;
class GameObject;
class Collider;
class RigidBody;
class PhysicsWorld;
namespace physics_detail {
struct WorldImpl;
void SetExactRayShapes(PhysicsWorld& world, bool exact);
WorldImpl& ImplOf(PhysicsWorld& world);  // for benchmarks that set the world beside a bare one
}

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  RigidBody* rigidbody = nullptr;    // the collider's body, null for a static collider
  Vector3 point{0.0f};
  Vector3 normal{0.0f};  // faces the ray's origin
  float distance = 0.0f;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene& scene() const { return scene_; }

  // Settings.
  Vector3 gravity{0.0f, -9.81f, 0.0f};  // read before each step
  // The layer collision matrix: whether colliders on layers a and b touch and trigger each other.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Queries. maxDistance is along the normalised direction; infinite rays end 100 km out.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = DefaultRaycastLayers());
  // Every collider on the ray, once each at its nearest hit, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     LayerMask mask = DefaultRaycastLayers());
  // Colliders that overlap the volume, each once, in creation order.
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::All());
  std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                                    LayerMask mask = LayerMask::All());
  // Whether any collider the mask sees (triggers aside) may reach into the box lo..hi: false
  // proves that no ray or overlap query with that mask and lying within the box meets anything,
  // so a caller may skip a batch of rays around one spot. Cheaper than a ray: it compares the
  // colliders' broadphase boxes only.
  bool AnyColliderNear(const Vector3& lo, const Vector3& hi, LayerMask mask);
  // Pushes transforms moved by game code into the world now, for queries in the same tick.
  void SyncTransforms();

  // One physics step of `dt` seconds: push moved transforms, step, pull poses, deliver events.
  void Tick(float dt);

  std::size_t bodyCount() const;      // bodies taking part
  std::size_t colliderCount() const;  // enabled colliders registered, triggers included

 private:
  friend class RigidBody;
  friend class Collider;
  friend void physics_detail::SetExactRayShapes(PhysicsWorld& world, bool exact);
  friend physics_detail::WorldImpl& physics_detail::ImplOf(PhysicsWorld& world);
  Scene& scene_;
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace platform
