#pragma once
// Reduced motion, as the effects show it: for a player who asked for it (save store
// "ReducedMotion"), the powers' bursts and the police lights glow instead of flashing.
//
// Each effect is made when it goes off (a template's build runs at each Instantiate), so it asks
// the saved choice then: a choice changed in the settings holds from the next effect on, and a
// headless race is untouched (only what particles look like changes, never when they are born,
// how long they live or when an effect ends). Calm particles:
// - are blended over the scene, never added to it: added light stacks up to white where many
//   overlap, which is what makes a burst flash;
// - start at no more than kCalmAlpha of opacity;
// - in a looping effect (the police lights over a caught car), come in a steady stream at the
//   same number a second and each as long-lived, not in pulses.
#include "platform/render/ParticleSystem.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace content {

inline constexpr float kCalmAlpha = 0.35f;  // opacity: a soft glow over the road, never a white-out

// `p` made calm, as above.
void CalmParticles(platform::ParticleSettings& p);

// Whether the player chose reduced motion.
bool ReducedMotionChosen(platform::Scene& s);

// Under reduced motion, calms every particle system on `effect` and below it.
void CalmEffectIfChosen(platform::Scene& s, platform::GameObject& effect);

}  // namespace content
