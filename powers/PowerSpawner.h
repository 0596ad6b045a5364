#pragma once
// PowerSpawner: a place in a wave group of power items that turns into a random item.
//
// When its group is shown it picks one of `powers` (every template equally likely, from the
// scene's seeded random source), creates it where the spawner stands as a free object (not its
// child, so the item outlives the spawner), marks it floating if the spawner is, and removes
// itself. It spawns once: shown again before its removal at the end of the frame, it does
// nothing more.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

namespace game {

class PowerSpawner : public platform::Component {
 public:
  std::vector<platform::TemplateRef> powers;  // item templates, one per kind it may give
  bool isInAir = false;

  // The item it made, once it has (empty before, or when no template could be made).
  platform::GameObject* spawned() const { return spawned_.get(); }

 protected:
  void OnEnable() override;

 private:
  bool done_ = false;
  platform::Ref<platform::GameObject> spawned_;
};

}  // namespace game
