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

  // Reads a track file (JSON with comments). On failure returns nothing and says why in `error`.
  static std::optional<TrackData> Load(const std::string& path, std::string& error);
  static std::optional<TrackData> Parse(const std::string& text, std::string& error);

  // The centre line: straights and rounded corners sampled into waypoints, starting at the route's
  // zero point (`startDistance` along the first straight) in driving order. Empty when the corners
  // cannot be rounded (a radius too large for its edges).
  std::vector<platform::Vector3> CentreLine(std::string& error) const;
};

}  // namespace content
