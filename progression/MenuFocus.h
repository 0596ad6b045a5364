#pragma once
// MenuFocus: hands the keyboard and the pad to a screen of the race. The race keeps the scene's
// StandaloneInputModule switched off while the arrows steer the car; a screen that shows a row of
// buttons once the race is over switches it on and selects the row's first button, so that the
// arrows move along the row, Enter (or a pad's A) presses and the focus ring shows where.
namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace game {

// Switches the scene's input module on and selects `button` (an object with a Button), or the
// first active interactable Button under `row` when `button` itself has none. Nothing without an
// event system.
void FocusFirstButton(platform::Scene& scene, platform::GameObject* row);

}  // namespace game
