#include "platform/physics/PhysicsWorld.h"

namespace platform {
void PhysicsWorld::Tick(float) { (void)scene_; }
}  // namespace platform
