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
#include <array>
#include <cstddef>

namespace game {

inline constexpr int kTextSizeSteps = 3;
inline constexpr std::array<float, kTextSizeSteps> kTextScales = {1.0f, 1.15f, 1.3f};

// The factor of text size step `step`; a step outside 0..2 reads as the nearest one.
constexpr float TextScale(int step) {
  return kTextScales[static_cast<std::size_t>(step < 0 ? 0 : (step >= kTextSizeSteps ? kTextSizeSteps - 1 : step))];
}

}  // namespace game
