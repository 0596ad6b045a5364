#pragma once
// FreezeEffectHandler: makes the frost on a frozen car last as long as the freeze.
//
// When it starts, the frost particles' start lifetime becomes "FreezeTime" (default 3) minus 1
// seconds (never less than 0.1 s), so the last frost fades as the car thaws. The ice shell, when
// there is one, keeps its look until the last second of the freeze and then melts away (its alpha
// falls to 0).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class ParticleSystem;
class MeshRenderer;
}  // namespace platform

namespace game {

class FreezeEffectHandler : public platform::Component {
 public:
  platform::Ref<platform::ParticleSystem> particles;
  platform::Ref<platform::MeshRenderer> shell;

  // The freeze's length as the handler read it (seconds).
  float freezeTime() const { return freezeTime_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float freezeTime_ = 3.0f;
  float elapsed_ = 0.0f;
  float shellAlpha_ = 1.0f;
};

}  // namespace game
