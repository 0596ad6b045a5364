#pragma once
// TrackData: a track as its data file describes it, and the centre line computed from it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace content {

// The room of the house a track is laid out in: it picks the floor, the walls, the light and the
// furniture around the road (WorldLook). A track file names it in "room"; without it, the living room.
enum class TrackRoom { LivingRoom, Kitchen, Bedroom, Attic };
// The name a track file gives each room, in TrackRoom's order.
inline constexpr const char* kTrackRoomNames[] = {"LivingRoom", "Kitchen", "Bedroom", "Attic"};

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

// The limits a track file's values are checked against when it is loaded. A track file is outside
// input: each limit keeps a track raceable by toy cars, and together they bound the scene's build
// (its waypoints, road pieces, walls, checkpoints and grid objects) in time and memory.
struct TrackLimits {
  static constexpr std::size_t kMaxFileBytes = 1u << 20;  // bytes: a track file is a few kB
  static constexpr std::size_t kMaxSceneName = 64;        // characters: letters, digits, '_', '-'
  static constexpr int kMaxLevelIndex = 1000;             // levels: far more than the level map holds
  static constexpr int kMaxLaps = 99;                     // laps: what the lap counter shows, "1/99"
  static constexpr float kMinRoadWidth = 0.4f;            // m: two 0.2 m cars abreast
  static constexpr float kMaxRoadWidth = 8.0f;            // m: forty cars abreast, a car park, not a road
  static constexpr float kMinWallHeight = 0.02f, kMaxWallHeight = 1.0f;  // m: a kerb to a table's height
  static constexpr float kMinWallThickness = 0.01f, kMaxWallThickness = 0.5f;  // m: a card to a brick
  static constexpr float kMinWaypointSpacing = 0.1f;      // m: a quarter car length between waypoints
  static constexpr float kMaxWaypointSpacing = 5.0f;      // m: beyond this the spline cuts the corners
  static constexpr float kMinArcStep = 1.0f, kMaxArcStep = 45.0f;  // degrees between corner waypoints
  static constexpr float kMinCheckpointSpacing = 0.5f;    // m of route between respawn checkpoints
  static constexpr float kMaxCheckpointSpacing = 200.0f;
  static constexpr float kMaxStartDistance = 100.0f;      // m along the first straight
  static constexpr float kMaxStartLineOffset = 10.0f;     // m past the route's zero point
  static constexpr float kMinStartLineDepth = 0.05f, kMaxStartLineDepth = 2.0f;  // m along the road
  static constexpr std::size_t kMaxGridRows = 16, kMaxGridLanes = 16;
  static constexpr int kMaxGridSlots = 64;                // cars: the widest grid the races are tuned for
  static constexpr float kMaxGridBack = 50.0f;            // m behind the zero point of the last row
  static constexpr float kCarHalfWidth = 0.1f;            // m: a grid lane keeps a car on the road
  static constexpr float kMinFloor = 1.0f, kMaxFloor = 500.0f;  // m: each side of the room's floor
  static constexpr float kMaxCoordinate = 250.0f;         // m from the room's centre, for corners
  static constexpr std::size_t kMaxCorners = 128;
  static constexpr float kMinRadius = 0.1f, kMaxRadius = 100.0f;  // m: a hairpin to a sweeper
  static constexpr float kMinCornerGap = 0.1f;            // m: closer corners stand on one place
  static constexpr float kMinTurnDegrees = 1.0f;          // less: the corner lies on a straight line
  static constexpr float kMaxTurnDegrees = 179.0f;        // more: the road turns back on itself
  static constexpr float kMaxLapLength = 2000.0f;         // m: minutes of driving per lap for a toy car
  static constexpr std::size_t kMaxWaypoints = 8000;      // route waypoints (RaceTrack1_1 has 95)
  static constexpr std::size_t kMaxRoadPieces = 8000;     // road pieces, two walls each (RaceTrack1_1: 171)
  static constexpr std::size_t kMaxCheckpoints = 1000;
  static constexpr std::size_t kMaxCountdownSteps = 10;   // steps, 1.2 s each
  static constexpr std::size_t kMaxCountdownText = 32;    // bytes of one step's text ("GO!")
  static constexpr std::size_t kMaxDifficultyRows = 64;   // one per opponent
  static constexpr float kMaxSpeedOffset = 5.0f;          // units/s: above the cars' whole speed range
  static constexpr float kMaxRotationOffset = 360.0f;     // degrees/s
  static constexpr std::size_t kMaxPickupGroups = 1000, kMaxPickupsPerGroup = 100;
  static constexpr float kMaxPickupDistance = 10000.0f, kMaxPickupOffset = 100.0f;  // m
};

struct TrackData {
  std::string scene;
  int levelIndex = 1;
  int laps = 3;
  TrackRoom room = TrackRoom::LivingRoom;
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

  // Reads a track file (JSON with comments; a regular file of at most TrackLimits::kMaxFileBytes).
  // Every value is checked against TrackLimits, and the track must be raceable: at least one lap,
  // one countdown step and one grid slot, and corners that round into a centre line. On failure
  // returns nothing and says why in `error` (naming the field: "\"laps\" must be a whole number
  // from 1 to 99, not 0"); `scene` gets the file's scene name when that much could be read.
  static std::optional<TrackData> Load(const std::string& path, std::string& error, std::string* scene = nullptr);
  static std::optional<TrackData> Parse(const std::string& text, std::string& error, std::string* scene = nullptr);

  // The centre line: straights and rounded corners sampled into waypoints, starting at the route's
  // zero point (`startDistance` along the first straight) in driving order. Empty when the corners
  // cannot be rounded (a radius too large for its edges).
  std::vector<platform::Vector3> CentreLine(std::string& error) const;
};

}  // namespace content
