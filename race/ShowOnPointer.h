#pragma once
// ShowOnPointer: keeps a UI canvas hidden until the player uses the mouse (or a touch screen).
// The on-screen driving buttons are for pointer play; a player on the keyboard or a pad never
// sees them over the road. The canvas object itself stays active, so game code still finds it
// by name; only its Canvas component is off, which leaves it out of the layout, the drawing and
// the pointer routing. A press anywhere, or the pointer moving more than `moveThreshold` pixels
// from where it was first located, turns the canvas on for the rest of the scene.
#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace game {

class ShowOnPointer : public platform::Component {
 public:
  float moveThreshold = 8.0f;  // pixels: more than a nudge of the desk, less than a deliberate move

  bool shown() const { return shown_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetShown(bool shown);
  bool shown_ = false;
  std::optional<platform::Vector2> startSeen_;  // the position before any report
  std::optional<platform::Vector2> firstSeen_;  // the first reported position
};

}  // namespace game
