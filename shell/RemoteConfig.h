#pragma once
// RemoteConfig: the start scene's remote settings, today the kill switch "DisableGame" alone.
// The game has no remote settings source yet, so the switch answers at once with the value last
// received and saved ("DisableGame", default false), and `isDone` is true from the first frame:
// the start-up never waits for it.
#include "platform/core/Component.h"

namespace game {

class RemoteConfig : public platform::Component {
 public:
  bool DisableGame = false;
  bool isDone = false;

 protected:
  void Awake() override;
};

}  // namespace game
