#pragma once
// TrackData: a track as its data file describes it, and the centre line computed from it.
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace content {

struct TrackCorner {
  float x = 0.0f, z = 0.0f, radius = 1.0f;
};

struct TrackDifficulty {
  std::vector<float> addGlobalSpeedOffset, waypointMinTarget, waypointMaxTarget, speedOffset, rotationOffset;
  std::vector<int> waypointSuccesRate, speedSuccesRate, rotationSuccesRate;
};

// One place for a power item on the road: `distance` metres along the route from its zero point,
// `offset` metres right of the centre line (negative: left, as seen driving), and the power kind
// it gives (a PowerPickUp::PowerType value) or kRandomPickup for a spawner that turns into a
// random item when its group is shown.
inline constexpr int kRandomPickup = -1;
struct PickupSlot {
  float distance = 0.0f;
  float offset = 0.0f;
  int kind = kRandomPickup;
};
using PickupGroup = std::vector<PickupSlot>;

struct TrackData {
  std::string scene;
  int levelIndex = 1;
  int laps = 3;
  float roadWidth = 1.6f;
  float wallHeight = 0.12f;
  float wallThickness = 0.05f;
  float waypointSpacing = 0.5f;
  float arcStepDegrees = 12.0f;
  float checkpointSpacing = 4.0f;
  float startDistance = 3.0f;
  float startLineOffset = 1.0f;
  float startLineDepth = 0.3f;
  std::vector<float> gridRows;
  std::vector<float> gridLanes;
  float floorWidth = 24.0f, floorDepth = 16.0f;
  std::vector<TrackCorner> corners;
  std::vector<std::string> countdown;
  TrackDifficulty difficulty;
  // The waves of power items, one group per lap, shown one after the other as the player's car
  // crosses the start line. A file without "pickups" gets DefaultPickups; an empty list means a
  // track without items.
  std::vector<PickupGroup> pickups;
  bool pickupsGiven = false;

  // The layout a track without its own gets: per lap, a row of three random items across the
  // road at 30 percent of the lap and a pair at 70 percent.
  static std::vector<PickupGroup> DefaultPickups(int laps, float lapLength, float roadWidth);
  // The groups to lay out on a lap of `lapLength` metres: the file's, or the default.
  std::vector<PickupGroup> PickupGroups(float lapLength) const;

  // Reads a track file (JSON with comments). On failure returns nothing and says why in `error`.
  static std::optional<TrackData> Load(const std::string& path, std::string& error);
  static std::optional<TrackData> Parse(const std::string& text, std::string& error);

  // The centre line: straights and rounded corners sampled into waypoints, starting at the route's
  // zero point (`startDistance` along the first straight) in driving order. Empty when the corners
  // cannot be rounded (a radius too large for its edges).
  std::vector<platform::Vector3> CentreLine(std::string& error) const;
};

}  // namespace content
