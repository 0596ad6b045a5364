#pragma once
// PickupContent: the power items laid on a track, their looks and the rules of where they go.
//
// BuildPickups (PowerContent.h) lays out the track's groups of items, one per lap:
//   "PowerPoints"            the scene's PowerUpActivator
//     "PowerPoint_<lap>"     one group per lap, inactive until the lap it belongs to
//       "PowerUp_<kind>_<i>" a fixed item (from PickupTemplate)
//       "PowerSpawner_<i>"   a place that becomes one random item of the ten kinds
// Each item stands on the road at its slot (TrackData's "pickups"), facing along the route. A
// slot that lies off the road, past the end of the lap or within kPickupPropClearance of a prop
// (content/WorldLook.cpp) is left out, and the log says which: no track can put an item where
// a car cannot reach it or where it would float inside the furniture.
//
// An item (PickupTemplate) is a gift box about 0.18 m across in its power's colour, floating and
// slowly spinning over a soft glow on the road, with sparkles around it: on the root, tagged
// "PowerUp" (which the cars' roof detector ignores), a trigger box that cars drive through (it
// stands still, so it needs no body: the cars' bodies are what it listens for) and the
// PowerPickUp; children "Gift" (the box, turned by PickupSpin),
// "Halo" (the glow on the road), "Sparkles" (its main particle), "Ground_Sparkles" (its ground
// effect, stopped while it floats) and "PickUp_Effect" (inactive: the burst of sparkles and the
// chime it leaves behind when collected, which remove themselves once played).
#include <string>
#include <vector>

#include "content/TrackData.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Math.h"
#include "powers/PowerPickUp.h"

namespace platform {
class RouteCircuit;
class Scene;
}  // namespace platform

namespace content {

inline constexpr float kPickupPropClearance = 1.0f;  // m from an item's centre to any prop's footprint
inline constexpr float kPickupHalfSize = 0.17f;      // m: half the trigger box across, and along
inline constexpr float kPickupGiftSize = 0.18f;      // m: the gift box's edge

// Turns its object about the vertical and bobs it up and down, for the looks only (frame time:
// nothing in the race depends on it).
class PickupSpin : public platform::Component {
 public:
  float degreesPerSecond = 90.0f;  // a turn every four seconds: lively, not frantic
  float bobHeight = 0.015f;        // m up and down around where it was placed
  float bobPerSecond = 0.8f;       // bobs a second

 protected:
  void Start() override;
  void Update() override;

 private:
  float baseY_ = 0.0f;
  float angle_ = 0.0f;
  float clock_ = 0.0f;
};

// The colour of a power's items (its gift box and sparkles).
platform::Vector4 PickupColour(game::PowerPickUp::PowerType kind);
// The item template of a kind, built once and shared.
platform::TemplateRef PickupTemplate(game::PowerPickUp::PowerType kind);
// The ten templates in kind order, for the random spawners.
std::vector<platform::TemplateRef> PickupTemplates();

// Where a slot puts its item on the road.
platform::Vector3 PickupSlotPosition(const platform::RouteCircuit& route, const PickupSlot& slot);
// The floor footprints (x/z boxes) of the scene's props ("Room_Props"), as min and max corners.
struct Footprint {
  platform::Vector2 min{0.0f}, max{0.0f};
  std::string name;
};
std::vector<Footprint> PropFootprints(const platform::Scene& scene);
// Shortest floor distance from a point to a footprint (0 inside it).
float DistanceToFootprint(const platform::Vector3& point, const Footprint& f);
// Why a slot cannot hold an item on this track, or an empty text when it can.
std::string PickupSlotProblem(const TrackData& track, const platform::RouteCircuit& route,
                              const std::vector<Footprint>& props, const PickupSlot& slot);

}  // namespace content
