/*
 * Edits particle settings in place, and only for systems the effect already holds at the call, so
 * an effect must be fully built before it is calmed.
 */
#include "content/ReducedMotion.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "saves/Accessibility.h"

using namespace platform;

namespace content {

namespace {
void CapAlpha(Vector4& c) { c.a = std::min(c.a, kCalmAlpha); }
}  // namespace

void CalmParticles(ParticleSettings& p) {
  p.blend = ParticleBlend::Alpha;
  CapAlpha(p.startColor.a);
  CapAlpha(p.startColor.b);
  for (Vector4& c : p.startColor.palette) CapAlpha(c);
  if (p.looping && !p.bursts.empty() && p.duration > 0.0f) {
    int perLoop = 0;
    for (const ParticleBurst& b : p.bursts) perLoop += b.count;
    // A 2 s loop with bursts of 6 and 4 gains 5 particles a second on top of its existing rate;
    // the duration test above keeps this division off zero.
    p.rateOverTime += static_cast<float>(perLoop) / p.duration;
    p.bursts.clear();
    p.startLifetime = MinMaxFloat(p.startLifetime.max);  // each lives as long: as many lit at every moment
  }
}

bool ReducedMotionChosen(Scene& s) { return game::ReadAccessibility(s.engine()).reducedMotion; }

void CalmEffectIfChosen(Scene& s, GameObject& effect) {
  if (!ReducedMotionChosen(s)) return;
  for (ParticleSystem* p : effect.GetComponentsInChildren<ParticleSystem>(true)) CalmParticles(p->settings);
}

}  // namespace content
