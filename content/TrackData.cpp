#include "content/TrackData.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "powers/PowerPickUp.h"

using platform::Vector3;
namespace math = platform::math;

namespace content {

namespace {

// The kind an item names: a power kind's own name, or "random".
std::optional<int> PickupKind(const std::string& name) {
  if (name == "random") return kRandomPickup;
  for (const game::PowerKind& k : game::kPowerKindTable)
    if (name == k.name) return static_cast<int>(k.type);
  return std::nullopt;
}

std::string PickupKindNames() {
  std::string out;
  for (const game::PowerKind& k : game::kPowerKindTable) out += std::string(k.name) + ", ";
  return out + "random";
}

// Reads "pickups": a list of groups (one per lap), each a list of items
// {"at": metres along the route, "offset": metres right of the centre line, "kind": name}.
bool ParsePickups(const nlohmann::json& list, std::vector<PickupGroup>& out, std::string& error) {
  if (!list.is_array()) {
    error = "pickups: expected a list of groups, one per lap";
    return false;
  }
  for (std::size_t g = 0; g < list.size(); ++g) {
    const nlohmann::json& group = list[g];
    const std::string where = "pickups: group " + std::to_string(g + 1);
    if (!group.is_array()) {
      error = where + ": expected a list of items";
      return false;
    }
    PickupGroup slots;
    for (std::size_t i = 0; i < group.size(); ++i) {
      const nlohmann::json& item = group[i];
      const std::string at = where + ", item " + std::to_string(i + 1);
      if (!item.is_object() || !item.contains("at") || !item.at("at").is_number()) {
        error = at + ": needs \"at\", its distance along the route in metres";
        return false;
      }
      PickupSlot s;
      s.distance = item.at("at").get<float>();
      if (item.contains("offset")) {
        if (!item.at("offset").is_number()) {
          error = at + ": \"offset\" must be a number of metres";
          return false;
        }
        s.offset = item.at("offset").get<float>();
      }
      if (!std::isfinite(s.distance) || s.distance < 0.0f || !std::isfinite(s.offset)) {
        error = at + ": the distance must be 0 or more and the offset a plain number";
        return false;
      }
      const std::string kind = item.contains("kind") && item.at("kind").is_string() ? item.at("kind").get<std::string>() : "";
      const std::optional<int> k = PickupKind(kind);
      if (!k) {
        error = at + ": unknown kind \"" + kind + "\" (one of " + PickupKindNames() + ")";
        return false;
      }
      s.kind = *k;
      slots.push_back(s);
    }
    out.push_back(std::move(slots));
  }
  return true;
}

}  // namespace

std::vector<PickupGroup> TrackData::DefaultPickups(int laps, float lapLength, float roadWidth) {
  std::vector<PickupGroup> groups;
  if (!(lapLength > 0.0f)) return groups;
  const float row = 0.28f * roadWidth;   // three abreast, a car's width and more between them
  const float pair = 0.2f * roadWidth;
  for (int lap = 0; lap < laps; ++lap)
    groups.push_back({{0.3f * lapLength, -row, kRandomPickup}, {0.3f * lapLength, 0.0f, kRandomPickup},
                      {0.3f * lapLength, row, kRandomPickup}, {0.7f * lapLength, -pair, kRandomPickup},
                      {0.7f * lapLength, pair, kRandomPickup}});
  return groups;
}

std::vector<PickupGroup> TrackData::PickupGroups(float lapLength) const {
  return pickupsGiven ? pickups : DefaultPickups(laps, lapLength, roadWidth);
}

std::optional<TrackData> TrackData::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read track file " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto t = Parse(ss.str(), error);
  if (!t) error = path + ": " + error;
  return t;
}

std::optional<TrackData> TrackData::Parse(const std::string& text, std::string& error) {
  using nlohmann::json;
  json j = json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a valid track description (JSON)";
    return std::nullopt;
  }
  TrackData t;
  try {
    t.scene = j.at("scene").get<std::string>();
    t.levelIndex = j.value("levelIndex", t.levelIndex);
    t.laps = j.value("laps", t.laps);
    t.roadWidth = j.value("roadWidth", t.roadWidth);
    t.wallHeight = j.value("wallHeight", t.wallHeight);
    t.wallThickness = j.value("wallThickness", t.wallThickness);
    t.waypointSpacing = j.value("waypointSpacing", t.waypointSpacing);
    t.arcStepDegrees = j.value("arcStepDegrees", t.arcStepDegrees);
    t.checkpointSpacing = j.value("checkpointSpacing", t.checkpointSpacing);
    t.startDistance = j.value("startDistance", t.startDistance);
    t.startLineOffset = j.value("startLineOffset", t.startLineOffset);
    t.startLineDepth = j.value("startLineDepth", t.startLineDepth);
    t.gridRows = j.value("gridRows", std::vector<float>{0.7f, 1.3f});
    t.gridLanes = j.value("gridLanes", std::vector<float>{-0.35f, 0.35f});
    if (j.contains("floorSize")) {
      auto f = j.at("floorSize").get<std::vector<float>>();
      if (f.size() == 2) {
        t.floorWidth = f[0];
        t.floorDepth = f[1];
      }
    }
    for (const auto& c : j.at("corners")) t.corners.push_back({c.at("x").get<float>(), c.at("z").get<float>(), c.at("radius").get<float>()});
    t.countdown = j.value("countdown", std::vector<std::string>{"3", "2", "1", "GO!"});
    if (j.contains("difficulty")) {
      const json& d = j.at("difficulty");
      t.difficulty.addGlobalSpeedOffset = d.value("addGlobalSpeedOffset", std::vector<float>{});
      t.difficulty.waypointSuccesRate = d.value("waypointSuccesRate", std::vector<int>{});
      t.difficulty.waypointMinTarget = d.value("waypointMinTarget", std::vector<float>{});
      t.difficulty.waypointMaxTarget = d.value("waypointMaxTarget", std::vector<float>{});
      t.difficulty.speedSuccesRate = d.value("speedSuccesRate", std::vector<int>{});
      t.difficulty.speedOffset = d.value("speedOffset", std::vector<float>{});
      t.difficulty.rotationSuccesRate = d.value("rotationSuccesRate", std::vector<int>{});
      t.difficulty.rotationOffset = d.value("rotationOffset", std::vector<float>{});
    }
    if (j.contains("pickups")) {
      t.pickupsGiven = true;
      if (!ParsePickups(j.at("pickups"), t.pickups, error)) return std::nullopt;
    }
  } catch (const json::exception& e) {
    error = std::string("bad track description: ") + e.what();
    return std::nullopt;
  }
  if (t.corners.size() < 3) {
    error = "a track needs at least three corners";
    return std::nullopt;
  }
  if (t.roadWidth <= 0.0f || t.waypointSpacing <= 0.0f || t.arcStepDegrees <= 0.0f || t.checkpointSpacing <= 0.0f) {
    error = "road width, spacings and arc step must be positive";
    return std::nullopt;
  }
  return t;
}

std::vector<Vector3> TrackData::CentreLine(std::string& error) const {
  const std::size_t n = corners.size();
  struct Arc {
    Vector3 in, out, centre;
    float radius, sweep;  // sweep: signed angle in radians
  };
  std::vector<Arc> arcs(n);
  auto P = [&](std::size_t i) { return Vector3(corners[i % n].x, 0.0f, corners[i % n].z); };
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3 prev = P(i + n - 1), here = P(i), next = P(i + 1);
    const Vector3 dIn = glm::normalize(here - prev), dOut = glm::normalize(next - here);
    const float turn = std::acos(std::clamp(glm::dot(dIn, dOut), -1.0f, 1.0f));
    const float side = glm::cross(dIn, dOut).y >= 0.0f ? 1.0f : -1.0f;
    const float r = corners[i].radius;
    const float tangent = r * std::tan(turn * 0.5f);
    const float lenIn = glm::length(here - prev), lenOut = glm::length(next - here);
    if (tangent > 0.5f * lenIn + 1e-4f || tangent > 0.5f * lenOut + 1e-4f) {
      error = "corner " + std::to_string(i) + ": radius " + std::to_string(r) + " is too large for its edges";
      return {};
    }
    Arc a;
    a.in = here - dIn * tangent;
    a.out = here + dOut * tangent;
    // The centre lies on the inside of the turn, square to the incoming direction.
    const Vector3 inward = side * glm::cross(math::Up, dIn);
    a.centre = a.in + inward * r;
    a.radius = r;
    a.sweep = side * turn;
    arcs[i] = a;
  }
  // Walk: straight from arc i's end to arc i+1's start, then around arc i+1.
  std::vector<Vector3> pts;
  auto addStraight = [&](const Vector3& a, const Vector3& b, bool includeStart) {
    const float len = glm::length(b - a);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / waypointSpacing)));
    for (int s = includeStart ? 0 : 1; s < steps; ++s) pts.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)));
  };
  auto addArc = [&](const Arc& a) {
    const Vector3 r0 = a.in - a.centre;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(a.sweep) * math::Rad2Deg / arcStepDegrees)));
    for (int s = 0; s < steps; ++s) {
      const float ang = a.sweep * static_cast<float>(s) / static_cast<float>(steps);
      // Rotate r0 about +y by `ang`: x' = x cos + z sin, z' = -x sin + z cos.
      const Vector3 r(r0.x * std::cos(ang) + r0.z * std::sin(ang), 0.0f, -r0.x * std::sin(ang) + r0.z * std::cos(ang));
      pts.push_back(a.centre + r);
    }
  };
  // Start on the straight after corner 0, `startDistance` along it.
  const Vector3 s0 = arcs[0].out, s1 = arcs[1 % n].in;
  const float firstLen = glm::length(s1 - s0);
  const float startAt = std::clamp(startDistance, 0.0f, firstLen);
  const Vector3 zero = s0 + glm::normalize(s1 - s0) * startAt;
  addStraight(zero, s1, true);
  for (std::size_t k = 1; k <= n; ++k) {
    addArc(arcs[k % n]);
    const Vector3 from = arcs[k % n].out;
    const Vector3 to = k == n ? zero : arcs[(k + 1) % n].in;
    addStraight(from, to, true);
  }
  // The last straight ended just before the zero point, which is the first waypoint.
  return pts;
}

}  // namespace content
