#pragma once
// PhysicsWorld: the rigid-body world of one scene (placeholder until the Bullet world lands).
namespace platform {

class Scene;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene) : scene_(scene) {}
  // One physics step of `dt` seconds: push moved transforms, step, pull poses, deliver events.
  void Tick(float dt);

 private:
  Scene& scene_;
};

}  // namespace platform
