#pragma once
// Layers and layer masks of the physics world.
//
// Every GameObject sits on one of 32 layers (GameObject::layer(), 0..31). Ray casts and overlap
// queries take a LayerMask of the layers they look at; the world's layer collision matrix
// (PhysicsWorld::SetLayerCollision) says which layers touch and trigger each other. A default
// constructed mask holds no layer. Layer 2 is "Ignore Raycast": the default ray mask skips it,
// which is where trigger volumes and invisible markers live.
#include <cstdint>

namespace platform {

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;

struct LayerMask {
  std::uint32_t bits = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t b) : bits(b) {}

  static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask None() { return LayerMask(0u); }
  // The mask of one layer; empty for a number outside 0..31.
  static constexpr LayerMask Of(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask(1u << static_cast<unsigned>(layer)) : LayerMask();
  }

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && ((bits >> static_cast<unsigned>(layer)) & 1u) != 0;
  }
  constexpr bool empty() const { return bits == 0; }

  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(bits & o.bits); }
  constexpr LayerMask operator~() const { return LayerMask(~bits); }
  constexpr LayerMask& operator|=(LayerMask o) {
    bits |= o.bits;
    return *this;
  }
  constexpr bool operator==(const LayerMask&) const = default;
};

// Every layer but Ignore Raycast: the mask a ray cast uses when it is given none.
constexpr LayerMask DefaultRaycastLayers() { return ~LayerMask::Of(kIgnoreRaycastLayer); }

}  // namespace platform
