#pragma once
// Accessibility: the player's choices that make the game easier to read and to play, saved with
// the other settings and kept across runs.
// - Text size (save store "TextSize"): every menu and HUD text is drawn at its size times
//   TextScale(step), and every screen still fits its boxes at the largest step.
// - Colour-safe palette (save store "ColourSafe"): whatever tells by colour alone (the level
//   map's locks and stars, the power wheel's ready and spent slots, the wrong-way sign) also
//   tells by shape or mark, in colours that read apart under the common colour blindnesses.
// - Reduced motion (save store "ReducedMotion"): no bright flashes from the powers or the police
//   lights, softer camera swings.
// - Auto-accelerate (preferences store "AutoAccelerate", a race value): the player's car drives
//   forward unless the brake is held.
// The first three are put in effect by ApplyAccessibility: at start-up, and by the settings screen
// each time one of them changes, so that a screen that is open follows at once. Scenes read the
// palette and the motion choice when they start (ReadAccessibility); open screens that show them
// listen to AccessibilityChanged. The car reads auto-accelerate when the race starts.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/core/Signal.h"
#include "platform/math/Math.h"

namespace platform {
class Engine;
}

namespace game {

inline constexpr int kTextSizeSteps = 3;
inline constexpr std::array<float, kTextSizeSteps> kTextScales = {1.0f, 1.15f, 1.3f};
// The words each step is shown by (keys of the "Power Menu" table).
inline constexpr std::array<std::string_view, kTextSizeSteps> kTextSizeNames = {"Normal", "Large", "Largest"};

// The factor of text size step `step`; a step outside 0..2 reads as the nearest one.
constexpr float TextScale(int step) {
  return kTextScales[static_cast<std::size_t>(step < 0 ? 0 : (step >= kTextSizeSteps ? kTextSizeSteps - 1 : step))];
}

// The colour-safe palette (Okabe and Ito's colours, which read apart for every common colour
// blindness, red-green included): what the screens paint a state in when the player chose it.
namespace safe_colours {
inline const platform::Vector4 kBlue{0.0f, 0.447f, 0.698f, 1.0f};        // #0072B2
inline const platform::Vector4 kOrange{0.902f, 0.624f, 0.0f, 1.0f};      // #E69F00
inline const platform::Vector4 kSky{0.337f, 0.706f, 0.914f, 1.0f};       // #56B4E9
inline const platform::Vector4 kVermillion{0.835f, 0.369f, 0.0f, 1.0f};  // #D55E00
inline const platform::Vector4 kYellow{0.941f, 0.894f, 0.259f, 1.0f};    // #F0E442
inline const platform::Vector4 kDark{0.16f, 0.16f, 0.18f, 1.0f};         // a locked or spent state
}  // namespace safe_colours

struct AccessibilityChoices {
  int textSize = 0;  // 0..2, a step of TextScale
  bool colourSafe = false;
  bool reducedMotion = false;
};

// The saved choices of the save store (the defaults on a fresh profile).
AccessibilityChoices ReadAccessibility(platform::Engine& engine);

// Puts the saved choices in effect: every text's size factor (platform::TextSize) and, through
// AccessibilityChanged, the palette of the screens that are open.
void ApplyAccessibility(platform::Engine& engine);

// Heard after each ApplyAccessibility, with the choices it applied.
platform::Signal<const AccessibilityChoices&>& AccessibilityChanged(platform::Engine& engine);

}  // namespace game
