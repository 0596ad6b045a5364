#pragma once
// GhostLap: one recorded lap of the player's car, the pose it had at every physics tick from the
// moment it crossed the start line to the moment it crossed it again, and its file form.
//
// Sample i is the pose i ticks after the crossing, so the last sample is the crossing that ended
// the lap and the lap time is (samples - 1) ticks. PoseAt blends the two samples around a time
// (positions linearly, rotations by normalised blend), and holds the last pose after the lap.
//
// The file form, little-endian: "TRGH", format version (u32), scene name length (u16) and its
// bytes, lap time (f32, s), tick length (f32, s), tick count (u32), then per tick the position
// (3 f32) and rotation (w, x, y, z f32). Decode trusts nothing: the magic, the version, the
// scene, every count against the bytes there are, the lap time against the ticks, and that every
// number is finite; a file that fails any check is refused with the reason.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace game {

struct GhostPose {
  platform::Vector3 position{0.0f};
  platform::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct GhostLap {
  static constexpr std::uint32_t kFormatVersion = 1;
  // Ticks: ten minutes of 0.02 s ticks; no lap of a toy track comes near it.
  static constexpr std::uint32_t kMaxTicks = 30000;

  std::string scene;
  float lapTime = 0.0f;     // s
  float tickLength = 0.0f;  // s
  std::vector<GhostPose> poses;

  // The pose `t` seconds after the lap's start (the first pose before it, the last after it).
  GhostPose PoseAt(double t) const;

  std::string Encode() const;
  // The lap in `bytes` when it is a ghost of `scene`; otherwise nothing, with the reason in `why`.
  static std::optional<GhostLap> Decode(const std::string& bytes, const std::string& scene, std::string& why);
};

}  // namespace game
