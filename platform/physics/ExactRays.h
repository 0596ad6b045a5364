#pragma once
// Ray casts answer boxes, spheres and capsules (static colliders and the parts of bodies) with
// closed-form ray-shape tests; triangle meshes go through Bullet's BVH. The closed forms follow
// Bullet's own shapes exactly (a box's edges are rounded by its collision margin), so a world can
// be switched back to Bullet's general convex cast to check them against it.
namespace platform {
class PhysicsWorld;
namespace physics_detail {
void SetExactRayShapes(PhysicsWorld& world, bool exact);
}  // namespace physics_detail
}  // namespace platform
