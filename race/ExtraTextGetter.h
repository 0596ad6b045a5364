#pragma once
// ExtraTextGetter: the race screen's texts (positions, lap counts, the clock), published as
// `Instance` for the parts of the game that write into them or read them back.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class ExtraTextGetter : public platform::Component {
 public:
  static platform::Ref<ExtraTextGetter> Instance;

  platform::Ref<platform::Text> player1Position;
  platform::Ref<platform::Text> player2Position;
  platform::Ref<platform::Text> timer;
  platform::Ref<platform::Text> lapPlayer1;
  platform::Ref<platform::Text> lapPlayer2;

 protected:
  void Awake() override { Instance = this; }
};

}  // namespace game
