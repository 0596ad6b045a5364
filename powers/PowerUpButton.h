#pragma once
// PowerUpButton: the input of one button of the power wheel.
//
// A drag on any of the wheel's buttons turns the wheel: at each drag event the direction is +1
// when the pointer is lower than it was at the previous drag event (a downward swipe) and -1
// otherwise, and the scene's NitrosHandler turns the wheel by it (DragMeDown). A click (press and
// release on the button without dragging it) runs `callBackEvent`, which the wheel's builder
// points at the button's power.
//
// The component binds itself to the Button on its object when it starts: the button's drag
// events call BeginDrag and Drag with the pointer's position, its click calls PointerClick. The
// NitrosHandler is the one set by the builder, else the scene's "NitrosHandler", found at start.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/UiEvent.h"

namespace game {

class NitrosHandler;

class PowerUpButton : public platform::Component {
 public:
  platform::Vector2 beginPosition{0.0f};  // the pointer at the previous drag event (screen pixels, y up)
  int direction = 1;                      // +1 downward, -1 upward
  platform::Ref<NitrosHandler> nitroHandler;
  bool isInTutorial = false;
  platform::UiEvent<> callBackEvent;

  void BeginDrag(platform::Vector2 position);
  void Drag(platform::Vector2 position);
  void PointerClick();

 protected:
  void Start() override;
};

}  // namespace game
