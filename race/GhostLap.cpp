/*
 * Samples a recorded lap at a given time and converts laps to and from bytes. Encode and Decode
 * must agree on field order and widths, so a change to one needs the same change to the other and
 * a new kFormatVersion. Decode reads through Reader, whose position moves only after a length
 * check, and it hands out a lap only once every check has passed.
 */
#include "race/GhostLap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {

namespace {

constexpr char kMagic[4] = {'T', 'R', 'G', 'H'};

// Shifting the value, not copying its memory, puts the low byte first on any machine: 0x01020304
// is written as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}
void PutF32(std::string& out, float f) {
  std::uint32_t v = 0;
  std::memcpy(&v, &f, sizeof v);
  PutU32(out, v);
}

// Reads from the front of the bytes; every read fails once the bytes run out.
struct Reader {
  const std::string& bytes;
  std::size_t at = 0;
  // Subtracting cannot wrap because `at` never passes the end, whereas `at + n` could overflow for
  // a huge n.
  bool Has(std::size_t n) const { return bytes.size() - at >= n; }
  bool U32(std::uint32_t& v) {
    if (!Has(4)) return false;
    v = 0;
    // The step through unsigned char stops a byte of 0x80 or above from being sign-extended and
    // setting the higher bits.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
  }
  bool F32(float& f) {
    std::uint32_t v = 0;
    if (!U32(v)) return false;
    std::memcpy(&f, &v, sizeof f);
    return std::isfinite(f);
  }
};

}  // namespace

GhostPose GhostLap::PoseAt(double t) const {
  if (poses.empty()) return {};
  // Written as a negated test so that a NaN tick length also ends here, before the division.
  if (!(tickLength > 0.0f) || t <= 0.0) return poses.front();
  const double ticks = t / static_cast<double>(tickLength);
  const std::size_t last = poses.size() - 1;
  // Returning at the last sample keeps i + 1 below inside the vector.
  if (ticks >= static_cast<double>(last)) return poses.back();
  // With 0.02 s ticks, t = 0.05 gives about 2.5 ticks: i = 2 and f = 0.5, halfway between samples
  // 2 and 3.
  const std::size_t i = static_cast<std::size_t>(ticks);
  const float f = static_cast<float>(ticks - static_cast<double>(i));
  const GhostPose& a = poses[i];
  const GhostPose& b = poses[i + 1];
  return {a.position + (b.position - a.position) * f, platform::math::Nlerp(a.rotation, b.rotation, f)};
}

std::string GhostLap::Encode() const {
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kFormatVersion);
  // The length field has two bytes, so a longer name is cut to 65535 bytes; Decode then refuses
  // that lap, as the full scene name no longer matches.
  const std::size_t n = std::min<std::size_t>(scene.size(), 0xffff);
  out.push_back(static_cast<char>(n & 0xffu));
  out.push_back(static_cast<char>((n >> 8) & 0xffu));
  out.append(scene, 0, n);
  PutF32(out, lapTime);
  PutF32(out, tickLength);
  PutU32(out, static_cast<std::uint32_t>(poses.size()));
  for (const GhostPose& p : poses) {
    PutF32(out, p.position.x);
    PutF32(out, p.position.y);
    PutF32(out, p.position.z);
    PutF32(out, p.rotation.w);
    PutF32(out, p.rotation.x);
    PutF32(out, p.rotation.y);
    PutF32(out, p.rotation.z);
  }
  return out;
}

std::optional<GhostLap> GhostLap::Decode(const std::string& bytes, const std::string& scene, std::string& why) {
  Reader r{bytes};
  if (!r.Has(sizeof kMagic) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "not a ghost file";
    return std::nullopt;
  }
  r.at = sizeof kMagic;
  std::uint32_t version = 0;
  // When the bytes end before the version, it stays 0 and the reason reports version 0.
  if (!r.U32(version) || version != kFormatVersion) {
    why = "format version " + std::to_string(version) + ", not " + std::to_string(kFormatVersion);
    return std::nullopt;
  }
  if (!r.Has(2)) {
    why = "cut short in its header";
    return std::nullopt;
  }
  const std::size_t nameLength = static_cast<unsigned char>(bytes[r.at]) | (static_cast<std::size_t>(static_cast<unsigned char>(bytes[r.at + 1])) << 8);
  r.at += 2;
  if (!r.Has(nameLength) || bytes.compare(r.at, nameLength, scene) != 0 || nameLength != scene.size()) {
    why = "not a ghost of this track";
    return std::nullopt;
  }
  r.at += nameLength;
  GhostLap lap;
  lap.scene = scene;
  std::uint32_t count = 0;
  if (!r.F32(lap.lapTime) || !r.F32(lap.tickLength) || !r.U32(count)) {
    why = "a damaged header";
    return std::nullopt;
  }
  // At least two samples are needed, since one spans no time. The upper limit also bounds the
  // resize further down.
  if (!(lap.tickLength > 0.0f && lap.tickLength <= 1.0f) || count < 2 || count > kMaxTicks) {
    why = "a tick length of " + std::to_string(lap.tickLength) + " s or a tick count of " + std::to_string(count) + " out of range";
    return std::nullopt;
  }
  // The lap time is the ticks it took, to within a rounding of the race clock.
  const double expected = static_cast<double>(count - 1) * lap.tickLength;
  // Half a tick of slack either way: 501 samples at 0.02 s should last 10 s, so about 9.99 to
  // 10.01 s is accepted.
  if (!(lap.lapTime > 0.0f) || std::fabs(lap.lapTime - expected) > 0.5 * lap.tickLength) {
    why = "a lap time that its ticks do not add up to";
    return std::nullopt;
  }
  // Seven floats of four bytes make 28 bytes a pose, so 501 samples need exactly 14028. Missing
  // and surplus bytes are both refused, before any memory is reserved for the poses.
  if (bytes.size() - r.at != static_cast<std::size_t>(count) * 7u * 4u) {
    why = "a length that does not match its " + std::to_string(count) + " ticks";
    return std::nullopt;
  }
  lap.poses.resize(count);
  for (GhostPose& p : lap.poses) {
    float v[7];
    for (float& x : v)
      if (!r.F32(x)) {
        why = "a pose that is not a number";
        return std::nullopt;
      }
    p.position = platform::Vector3(v[0], v[1], v[2]);
    p.rotation = platform::Quaternion(v[3], v[4], v[5], v[6]);
  }
  return lap;
}

}  // namespace game
