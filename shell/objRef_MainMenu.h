#pragma once
// objRef_MainMenu: the racing core's references for choosing each player's car in the hub (one
// selector per player, a fourth-and-more selector and its camera). This game has one player and
// chooses the car in the garage, so the hub sets only what it has.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class objRef_MainMenu : public platform::Component {
 public:
  platform::Ref<platform::GameObject> SeeInspector;
  platform::Ref<platform::GameObject> carSelection_J1, carSelection_J2, carSelection_J3, carSelection_J4;
  platform::Ref<platform::GameObject> carSelection_J4Plus, J4Plus_J2_Camera3D;
  bool showOnlyP1andP2 = false;
  bool showMoreThan4Cars = true;
};

}  // namespace game
