/*
 * Times a frozen car's frost and ice shell by the saved freeze time, which Start reads once and
 * Update measures its own clock against.
 */
#include "powers/FreezeEffectHandler.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "powers/PowerPickUp.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

namespace {
constexpr float kShortestFrost = 0.1f;  // s: a very short freeze still shows its frost
}

void FreezeEffectHandler::Start() {
  freezeTime_ = static_cast<float>(SavedPowerTime(PrefsStore::Of(engine()), PowerPickUp::PowerType::FreezeBall));
  // A saved time of 3 gives particles that live 2 s; a time of 1 would give 0 and is raised to
  // 0.1.
  if (ParticleSystem* frost = particles.get()) frost->settings.startLifetime = std::max(freezeTime_ - 1.0f, kShortestFrost);
  if (MeshRenderer* ice = shell.get()) shellAlpha_ = ice->tint.a;
}

void FreezeEffectHandler::Update() {
  MeshRenderer* ice = shell.get();
  if (!ice) return;
  elapsed_ += time().deltaTime();
  const float melt = std::max(freezeTime_ - 1.0f, 0.0f);  // the shell melts over the last second
  // For a 3 s freeze the shell keeps its starting alpha until 2 s, has half of it at 2.5 s and
  // none from 3 s on.
  ice->tint.a = shellAlpha_ * (1.0f - math::Clamp01(elapsed_ - melt));
}

}  // namespace game
