#pragma once
// Blast: an area burst that sets the computer cars around it burning or frozen.
//
// `coolDown` seconds after it starts it is armed (so it does not go off on whatever it appears
// in). Once armed, the first collider that enters its trigger volume sets it off: `explodeTemplate`
// bursts at its position (for 3 s), and every computer car (its driver component present and
// enabled) with a collider within 3 units is set burning (`isFire`) or frozen for 3 s, with a
// `blastEffect` on it at a 0.4 scale for 3 s and a "hit" event {"by": "blast"}. A car is counted
// once however many of its colliders lie in reach. Then the blast is gone.
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

namespace game {

class Blast : public platform::Component {
 public:
  platform::TemplateRef explodeTemplate;
  float coolDown = 0.25f;
  bool isReadyToExplode = false;
  platform::TemplateRef blastEffect;
  bool isFire = false;

  static constexpr float kReach = 3.0f;
  static constexpr float kStateSeconds = 3.0f;
  static constexpr float kEffectSeconds = 3.0f;
  static constexpr float kEffectScale = 0.4f;

  void OnTriggerEnter(platform::GameObject& other) override;
  // Sets the blast off now (what an entering collider does once it is armed).
  void Explode();

 protected:
  void Start() override;

 private:
  bool exploded_ = false;
};

}  // namespace game
