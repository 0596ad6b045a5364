/*
 * Swaps the spawner for one randomly picked item the first time it is enabled.
 */
#include "powers/PowerSpawner.h"

#include "platform/core/Scene.h"
#include "platform/random/Random.h"
#include "powers/PowerPickUp.h"

using namespace platform;

namespace game {

void PowerSpawner::OnEnable() {
  if (done_) return;
  done_ = true;
  if (!powers.empty()) {
    const int pick = random().Range(0, static_cast<int>(powers.size()));
    if (const TemplateRef& t = powers[static_cast<std::size_t>(pick)]) {
      GameObject* item = scene().Instantiate(*t, transform().position(), transform().rotation());
      spawned_ = item;
      if (item && isInAir)
        if (PowerPickUp* p = item->GetComponent<PowerPickUp>()) p->isInAir = true;
    }
  }
  // Reached even with an empty list or an unset template, so a spawner with nothing to give goes
  // away too.
  scene().Destroy(&gameObject());
}

}  // namespace game
