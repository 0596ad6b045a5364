/*
 * Turns the JSON text of a track into a checked TrackData, or into one message saying what is
 * wrong with it, and computes the centre line and the pickup layout from the result. Load reads
 * the file and hands the text to Parse, which takes the plain fields through Fields, then tests
 * values that depend on each other, and then reads corners, difficulty and pickups. The order
 * matters: the lanes and the difficulty offsets are measured against the road width, and
 * CheckCentreLine comes last because it walks the line that CentreLine builds from the corners and
 * spacings. The first problem ends the parse, and the half-filled track is dropped with it.
 * CentreLine and PickupGroups store nothing, so each call works from the fields as they are then.
 */
#include "content/TrackData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/files/Quote.h"
#include "platform/files/TextFile.h"
#include "powers/PowerPickUp.h"

using platform::Vector3;
namespace math = platform::math;

namespace content {

namespace {

// A number as a message shows it: 1.6, 0.35, 1e+30.
std::string Figure(double v) {
  // %g keeps six significant digits, which hides the tail a float picks up when widened: the limit
  // 0.1f arrives as 0.10000000149 and still prints as 0.1.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A JSON value as a message quotes it, at most 80 characters of it.
std::string Shown(const nlohmann::json& v) { return platform::QuoteValue(v.dump()); }

// Puts the field name in quotes, so that a message shows it just as it is written in the file.
std::string Key(const char* key) { return std::string("\"") + key + "\""; }


// The kind an item names: a power kind's own name, or "random".
std::optional<int> PickupKind(const std::string& name) {
  // "random" is not a row of the power table, so it is matched on its own and gives kRandomPickup
  // (-1) instead of a PowerType value.
  if (name == "random") return kRandomPickup;
  for (const game::PowerKind& k : game::kPowerKindTable)
    if (name == k.name) return static_cast<int>(k.type);
  // No value means an unknown name. It can't be signalled with -1, because that number already
  // stands for a random pickup.
  return std::nullopt;
}

std::string PickupKindNames() {
  std::string out;
  for (const game::PowerKind& k : game::kPowerKindTable) out += std::string(k.name) + ", ";
  // "random" closes the list, which is why each table name can carry a trailing comma without one
  // being left over at the end.
  return out + "random";
}

// Reads "pickups": a list of groups (one per lap), each a list of items
// {"at": metres along the route, "offset": metres right of the centre line, "kind": name}.
bool ParsePickups(const nlohmann::json& list, std::vector<PickupGroup>& out, std::string& error) {
  // An empty list passes and leaves `out` empty; together with pickupsGiven that gives a track
  // without items.
  if (!list.is_array() || list.size() > TrackLimits::kMaxPickupGroups) {
    error = "pickups: expected a list of groups, one per lap (at most " + std::to_string(TrackLimits::kMaxPickupGroups) + ")";
    return false;
  }
  for (std::size_t g = 0; g < list.size(); ++g) {
    const nlohmann::json& group = list[g];
    // Groups and items are counted from 1 in messages, so list[0] is reported as group 1.
    const std::string where = "pickups: group " + std::to_string(g + 1);
    if (!group.is_array() || group.size() > TrackLimits::kMaxPickupsPerGroup) {
      error = where + ": expected a list of items (at most " + std::to_string(TrackLimits::kMaxPickupsPerGroup) + ")";
      return false;
    }
    PickupGroup slots;
    for (std::size_t i = 0; i < group.size(); ++i) {
      const nlohmann::json& item = group[i];
      const std::string at = where + ", item " + std::to_string(i + 1);
      // The order of the tests matters: contains and at are asked only once the item is known to
      // be an object.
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
      // Both tests are written as "not inside the range" rather than "outside it", so a NaN, which
      // fails every comparison, would be refused too.
      if (!(s.distance >= 0.0f && s.distance <= TrackLimits::kMaxPickupDistance) ||
          !(std::fabs(s.offset) <= TrackLimits::kMaxPickupOffset)) {
        error = at + ": the distance must be 0 or more (at most " + Figure(TrackLimits::kMaxPickupDistance) +
                " m) and the offset within " + Figure(TrackLimits::kMaxPickupOffset) + " m of the centre line";
        return false;
      }
      // There is no silent fallback to random: a "kind" that is absent or not a text goes through
      // the same lookup as any other name.
      const std::string kind = item.contains("kind") && item.at("kind").is_string() ? item.at("kind").get<std::string>() : "";
      const std::optional<int> k = PickupKind(kind);
      if (!k) {
        error = at + ": unknown kind " + platform::QuoteValue(kind, '"') + " (one of " + PickupKindNames() + ")";
        return false;
      }
      s.kind = *k;
      slots.push_back(s);
    }
    // Groups are appended as they pass, so after a failure `out` may hold the earlier ones. Parse
    // then returns no track, so they go no further.
    out.push_back(std::move(slots));
  }
  return true;
}


// Reads the fields of one JSON object, each checked against its limits. An absent field keeps
// the value it had (the default); the first problem found is kept in `error` and the rest is not
// read.
class Fields {
 public:
  // Keeps references to both arguments, so the JSON object and the error string must outlive the
  // reader. A caller that wants a prefix on the message passes a local string and copies it over
  // afterwards.
  Fields(const nlohmann::json& j, std::string& error) : j_(j), error_(error) {}
  bool ok() const { return ok_; }

  // A name the scene registry, the log and the saved keys carry: letters, digits, '_' and '-'.
  void Name(const char* key, std::string& out) {
    const nlohmann::json* v = Find(key);
    // Find also gives null once an earlier field has failed. Fail then does nothing, so the
    // earlier message is not replaced by a false "is missing".
    if (!v) return Fail(Key(key) + " is missing: the track needs a scene name");
    // is_string has to come first, because get_ref throws when the value is of another type.
    const bool good = v->is_string() && !v->get_ref<const std::string&>().empty() &&
                      v->get_ref<const std::string&>().size() <= TrackLimits::kMaxSceneName &&
                      v->get_ref<const std::string&>().find_first_not_of(
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") == std::string::npos;
    if (!good)
      return Fail(Key(key) + " must be a name of 1 to " + std::to_string(TrackLimits::kMaxSceneName) +
                  " letters, digits, '_' or '-', not " + Shown(*v));
    out = v->get<std::string>();
  }

  // One of the house's rooms, by the name kTrackRoomNames gives it.
  void Room(const char* key, TrackRoom& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    std::string names;
    // The list of valid names grows while the search runs, so it is complete exactly when no room
    // matched and the message needs it.
    for (std::size_t i = 0; i < std::size(kTrackRoomNames); ++i) {
      if (v->is_string() && v->get_ref<const std::string&>() == kTrackRoomNames[i]) {
        // The index becomes the enum value directly, so kTrackRoomNames and TrackRoom must stay in
        // the same order.
        out = static_cast<TrackRoom>(i);
        return;
      }
      names += (i ? ", " : "") + std::string(kTrackRoomNames[i]);
    }
    Fail(Key(key) + " must be one of " + names + ", not " + Shown(*v));
  }

  void Whole(const char* key, int& out, int lo, int hi) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    // WholeIn vouches for both the range and the missing fraction before get<int> converts: 3.0 is
    // kept as 3, while 2.5 is refused rather than cut to 2.
    if (!WholeIn(*v, lo, hi))
      return Fail(Key(key) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                  ", not " + Shown(*v));
    out = v->get<int>();
  }

  void Number(const char* key, float& out, float lo, float hi, const char* unit) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    // The bounds are inclusive, and a refused value leaves `out` with its default.
    if (!InRange(*v, lo, hi)) return Fail(Key(key) + " must be a number of " + unit + " from " + Figure(lo) + " to " + Figure(hi) + ", not " + Shown(*v));
    out = v->get<float>();
  }

  void Numbers(const char* key, std::vector<float>& out, std::size_t minCount, std::size_t maxCount, float lo, float hi,
               const char* unit) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!CountOk(key, *v, minCount, maxCount, "numbers")) return;
    // Entries are gathered in a separate list and moved over only when all have passed, so a bad
    // third entry does not leave `out` holding the first two.
    std::vector<float> list;
    for (std::size_t i = 0; i < v->size(); ++i) {
      if (!InRange((*v)[i], lo, hi))
        return Fail(Key(key) + ": entry " + std::to_string(i + 1) + " must be a number of " + unit + " from " +
                    Figure(lo) + " to " + Figure(hi) + ", not " + Shown((*v)[i]));
      list.push_back((*v)[i].get<float>());
    }
    out = std::move(list);
  }

  // Takes no minimum count, so an empty list is accepted and replaces the default.
  void Wholes(const char* key, std::vector<int>& out, std::size_t maxCount, int lo, int hi) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!CountOk(key, *v, 0, maxCount, "whole numbers")) return;
    std::vector<int> list;
    for (std::size_t i = 0; i < v->size(); ++i) {
      if (!WholeIn((*v)[i], lo, hi))
        return Fail(Key(key) + ": entry " + std::to_string(i + 1) + " must be a whole number from " +
                    std::to_string(lo) + " to " + std::to_string(hi) + ", not " + Shown((*v)[i]));
      list.push_back((*v)[i].get<int>());
    }
    out = std::move(list);
  }

  // The limit counts bytes, not characters: an accented letter in UTF-8 takes two or more. An
  // empty text passes.
  void Texts(const char* key, std::vector<std::string>& out, std::size_t minCount, std::size_t maxCount,
             std::size_t maxBytes) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!CountOk(key, *v, minCount, maxCount, "texts")) return;
    std::vector<std::string> list;
    for (std::size_t i = 0; i < v->size(); ++i) {
      const nlohmann::json& e = (*v)[i];
      if (!e.is_string() || e.get_ref<const std::string&>().size() > maxBytes)
        return Fail(Key(key) + ": entry " + std::to_string(i + 1) + " must be a text of at most " +
                    std::to_string(maxBytes) + " bytes, not " + Shown(e));
      list.push_back(e.get<std::string>());
    }
    out = std::move(list);
  }

 private:
  const nlohmann::json* Find(const char* key) const {
    // After the first failure each field looks absent, which turns the remaining reads into
    // no-ops. That lets callers list their fields in a row and test ok() once at the end.
    if (!ok_) return nullptr;
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  // A whole number from lo to hi (1.0 in the file counts as 1).
  static bool WholeIn(const nlohmann::json& v, int lo, int hi) {
    // A value that is not a number becomes NaN, which fails all three comparisons below, so no
    // separate type branch is needed. A double holds every int exactly, so the bounds compare
    // without rounding.
    const double d = v.is_number() ? v.get<double>() : std::nan("");
    return d >= lo && d <= hi && d == std::floor(d);
  }
  // Compared as the float the track keeps, so that 0.1 in the file meets a limit of 0.1.
  static bool InRange(const nlohmann::json& v, float lo, float hi) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The size is tested before the cast because converting a double beyond the float range is
    // undefined. Without the cast a minimum of 0.1f, widened to 0.10000000149, would refuse a
    // file's 0.1.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    const auto f = static_cast<float>(d);
    return f >= lo && f <= hi;
  }
  // On false the message has already been recorded through Fail, so callers just return.
  bool CountOk(const char* key, const nlohmann::json& v, std::size_t minCount, std::size_t maxCount, const char* what) {
    if (v.is_array() && v.size() >= minCount && v.size() <= maxCount) return true;
    // Three wordings: limits 2 and 2 give "2", 0 and 64 give "at most 64", 1 and 16 give "1 to
    // 16".
    std::string count = minCount == maxCount ? std::to_string(minCount)
                        : minCount == 0      ? "at most " + std::to_string(maxCount)
                                             : std::to_string(minCount) + " to " + std::to_string(maxCount);
    std::string why = v.is_array() ? "not " + std::to_string(v.size()) : "not " + Shown(v);
    // An empty list for one of these keys gets the consequence as its reason, in place of the bare
    // "not 0".
    if (v.is_array() && v.empty() && minCount > 0) {
      if (std::string_view(key) == "countdown") why = "not none: without a countdown the race never starts";
      if (std::string_view(key) == "gridRows" || std::string_view(key) == "gridLanes")
        why = "not none: without a grid no car has a place";
    }
    Fail(Key(key) + " must be a list of " + count + " " + what + ", " + why);
    return false;
  }
  void Fail(const std::string& problem) {
    // Keeps the first message. Later failures are often only results of the first and would hide
    // it.
    if (!ok_) return;
    ok_ = false;
    error_ = problem;
  }

  const nlohmann::json& j_;
  std::string& error_;
  bool ok_ = true;
};

// The corners of the centre line: between 3 and kMaxCorners, each {"x", "z", "radius"} in range,
// no two neighbours on one place, and each one turning the road, neither straight on nor back.
bool ReadCorners(const nlohmann::json& j, std::vector<TrackCorner>& out, std::string& error) {
  using L = TrackLimits;
  auto it = j.find("corners");
  if (it == j.end() || !it->is_array() || it->size() < 3 || it->size() > L::kMaxCorners) {
    // The three ways to fail share one message, which ends in "none", the number of corners found,
    // or the value that stood there instead of a list.
    error = "\"corners\" must be a list of 3 to " + std::to_string(L::kMaxCorners) + " corners, not " +
            (it == j.end() ? std::string("none") : it->is_array() ? std::to_string(it->size()) : Shown(*it));
    return false;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& c = (*it)[i];
    const std::string where = "corner " + std::to_string(i + 1);
    if (!c.is_object()) {
      error = where + ": expected {\"x\": m, \"z\": m, \"radius\": m}, not " + Shown(c);
      return false;
    }
    // The starting values never reach the track: an absent key leaves them in place, and the
    // contains test below then refuses the corner.
    TrackCorner corner{0.0f, 0.0f, -1.0f};
    std::string problem;
    Fields f(c, problem);
    f.Number("x", corner.x, -L::kMaxCoordinate, L::kMaxCoordinate, "metres");
    f.Number("z", corner.z, -L::kMaxCoordinate, L::kMaxCoordinate, "metres");
    f.Number("radius", corner.radius, L::kMinRadius, L::kMaxRadius, "metres");
    // Asked only while f is ok, so that a range message already in `problem` is not overwritten.
    if (f.ok() && (!c.contains("x") || !c.contains("z") || !c.contains("radius")))
      problem = "needs \"x\", \"z\" and \"radius\", in metres";
    if (!problem.empty()) {
      error = where + ": " + problem;
      return false;
    }
    out.push_back(corner);
  }
  const std::size_t n = out.size();
  // Indices wrap, which makes the list a closed loop. Callers write i + n - 1 for the previous
  // corner because i - 1 would underflow at 0; with three corners, 0 + 3 - 1 gives corner index 2.
  auto at = [&](std::size_t i) { return platform::Vector2(out[i % n].x, out[i % n].z); };
  for (std::size_t i = 0; i < n; ++i) {
    const platform::Vector2 prev = at(i + n - 1), here = at(i), next = at(i + 1);
    // Only the edge ahead is measured here. The edge behind was measured one pass earlier, except
    // for the first corner, whose edge from the last corner is measured in the final pass: with n
    // = 4 and i = 3 the message names corners 4 and 1.
    if (glm::length(next - here) < L::kMinCornerGap) {
      error = "corner " + std::to_string(i + 1) + " and corner " + std::to_string((i + 1) % n + 1) +
              " stand on one place (less than " + Figure(L::kMinCornerGap) + " m apart)";
      return false;
    }
    const platform::Vector2 dIn = glm::normalize(here - prev), dOut = glm::normalize(next - here);
    // The angle between the two driving directions: 0 is straight on, 90 a square corner, 180 a
    // full reversal. Rounding can push the dot product just past 1, where acos would give NaN,
    // hence the clamp.
    const float turn = std::acos(std::clamp(glm::dot(dIn, dOut), -1.0f, 1.0f)) * math::Rad2Deg;
    if (turn < L::kMinTurnDegrees) {
      error = "corner " + std::to_string(i + 1) + " lies on the straight line between its neighbours: a corner must turn";
      return false;
    }
    if (turn > L::kMaxTurnDegrees) {
      error = "corner " + std::to_string(i + 1) + " turns the road back on itself";
      return false;
    }
  }
  return true;
}

// The opponents' difficulty rows: one entry per opponent in each list, rates in percent, offsets
// within the road or the cars' speed range.
bool ReadDifficulty(const nlohmann::json& d, float roadWidth, TrackDifficulty& out, std::string& error) {
  using L = TrackLimits;
  if (!d.is_object()) {
    error = "\"difficulty\" must be an object of lists, not " + Shown(d);
    return false;
  }
  std::string problem;
  Fields f(d, problem);
  // Waypoint targets are measured from the centre line, so a 1.6 m road allows -0.8 to 0.8. The
  // caller must have read the road width already.
  const float half = 0.5f * roadWidth;
  f.Numbers("addGlobalSpeedOffset", out.addGlobalSpeedOffset, 0, L::kMaxDifficultyRows, -L::kMaxSpeedOffset, L::kMaxSpeedOffset, "units/s");
  f.Wholes("waypointSuccesRate", out.waypointSuccesRate, L::kMaxDifficultyRows, 0, 100);
  f.Numbers("waypointMinTarget", out.waypointMinTarget, 0, L::kMaxDifficultyRows, -half, half, "metres");
  f.Numbers("waypointMaxTarget", out.waypointMaxTarget, 0, L::kMaxDifficultyRows, -half, half, "metres");
  f.Wholes("speedSuccesRate", out.speedSuccesRate, L::kMaxDifficultyRows, 0, 100);
  f.Numbers("speedOffset", out.speedOffset, 0, L::kMaxDifficultyRows, -L::kMaxSpeedOffset, L::kMaxSpeedOffset, "units/s");
  f.Wholes("rotationSuccesRate", out.rotationSuccesRate, L::kMaxDifficultyRows, 0, 100);
  f.Numbers("rotationOffset", out.rotationOffset, 0, L::kMaxDifficultyRows, -L::kMaxRotationOffset, L::kMaxRotationOffset, "degrees/s");
  if (!f.ok()) {
    // Fields wrote into the local string, so the section name can be put in front before the
    // message leaves.
    error = "difficulty: " + problem;
    return false;
  }
  return true;
}

// The centre line the corners round into, and what it makes: bounded waypoints, road pieces and
// checkpoints, and a start line within the lap.
bool CheckCentreLine(const TrackData& t, std::string& error) {
  using L = TrackLimits;
  std::string why;
  // An empty result means a corner could not be rounded, with the reason in `why`. Fewer than
  // three points would enclose no lap.
  const std::vector<Vector3> centre = t.CentreLine(why);
  if (centre.size() < 3) {
    error = why.empty() ? "the corners make no centre line" : why;
    return false;
  }
  if (centre.size() > L::kMaxWaypoints) {
    error = "the centre line needs " + std::to_string(centre.size()) + " waypoints, more than " +
            std::to_string(L::kMaxWaypoints) + ": make \"waypointSpacing\" or \"arcStepDegrees\" larger";
    return false;
  }
  double length = 0.0;
  // The modulo adds the closing stretch from the last waypoint back to the first. Arcs are
  // measured along their chords, so the sum is slightly under the true curve.
  for (std::size_t i = 0; i < centre.size(); ++i) length += glm::length(centre[(i + 1) % centre.size()] - centre[i]);
  if (length > L::kMaxLapLength) {
    error = "the lap is " + Figure(length) + " m long, more than " + Figure(L::kMaxLapLength) + " m";
    return false;
  }
  // Pieces are counted at half the waypoint spacing. With the default 0.5 m that is one per 0.25
  // m, so the longest lap of 2000 m comes to 8000 pieces and just fits.
  if (std::ceil(length / (t.waypointSpacing * 0.5)) > static_cast<double>(L::kMaxRoadPieces)) {
    error = "the road needs more than " + std::to_string(L::kMaxRoadPieces) + " pieces: make \"waypointSpacing\" larger";
    return false;
  }
  // Rounded down, because a remainder shorter than one spacing holds no further checkpoint: 10 m
  // at 4 m apart counts as 2.
  if (std::floor(length / t.checkpointSpacing) > static_cast<double>(L::kMaxCheckpoints)) {
    error = "the lap holds more than " + std::to_string(L::kMaxCheckpoints) + " checkpoints: make \"checkpointSpacing\" larger";
    return false;
  }
  if (t.startLineOffset >= length) {
    error = "\"startLineOffset\" " + Figure(t.startLineOffset) + " m lies beyond the lap (" + Figure(length) + " m)";
    return false;
  }
  return true;
}

}  // namespace

std::vector<PickupGroup> TrackData::DefaultPickups(int laps, float lapLength, float roadWidth) {
  std::vector<PickupGroup> groups;
  // Positions are fractions of the lap, so a length of zero, below zero or NaN yields no groups at
  // all.
  if (!(lapLength > 0.0f)) return groups;
  // On a 1.6 m road the outer two of the three sit 0.448 m from the centre, and the pair below
  // 0.32 m.
  const float row = 0.28f * roadWidth;   // three abreast, a car's width and more between them
  const float pair = 0.2f * roadWidth;
  // Each lap gets an identical group. On a 30 m lap the row lies at 9 m and the pair at 21 m.
  for (int lap = 0; lap < laps; ++lap)
    groups.push_back({{0.3f * lapLength, -row, kRandomPickup}, {0.3f * lapLength, 0.0f, kRandomPickup},
                      {0.3f * lapLength, row, kRandomPickup}, {0.7f * lapLength, -pair, kRandomPickup},
                      {0.7f * lapLength, pair, kRandomPickup}});
  return groups;
}

std::vector<PickupGroup> TrackData::PickupGroups(float lapLength) const {
  // Asks the flag rather than pickups.empty(), since an empty list in the file is a deliberate
  // choice and must not bring the default items back.
  return pickupsGiven ? pickups : DefaultPickups(laps, lapLength, roadWidth);
}

std::optional<TrackData> TrackData::Load(const std::string& path, std::string& error, std::string* scene) {
  const std::optional<std::string> text = platform::ReadTextFile(path, TrackLimits::kMaxFileBytes, error);
  if (!text) return std::nullopt;
  auto t = Parse(*text, error, scene);
  // Only messages from Parse get the path put in front here; after a failed read the text is
  // passed on as ReadTextFile left it.
  if (!t) error = platform::QuoteValue(path) + ": " + error;
  return t;
}

std::optional<TrackData> TrackData::Parse(const std::string& text, std::string& error, std::string* scene) {
  using nlohmann::json;
  using L = TrackLimits;
  // The arguments mean no callback, no exceptions and comments allowed. Bad syntax therefore comes
  // back as a discarded value, which the next test must catch before anything is read from it.
  const json j = json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a valid track description (JSON)";
    return std::nullopt;
  }
  TrackData t;
  Fields f(j, error);
  // Read before all other fields, so that `scene` can be filled in even when a later value makes
  // the load fail.
  f.Name("scene", t.scene);
  if (!f.ok()) return std::nullopt;
  if (scene) *scene = t.scene;
  f.Whole("levelIndex", t.levelIndex, 0, L::kMaxLevelIndex);
  f.Whole("laps", t.laps, 1, L::kMaxLaps);
  f.Room("room", t.room);
  f.Number("roadWidth", t.roadWidth, L::kMinRoadWidth, L::kMaxRoadWidth, "metres");
  f.Number("wallHeight", t.wallHeight, L::kMinWallHeight, L::kMaxWallHeight, "metres");
  f.Number("wallThickness", t.wallThickness, L::kMinWallThickness, L::kMaxWallThickness, "metres");
  f.Number("waypointSpacing", t.waypointSpacing, L::kMinWaypointSpacing, L::kMaxWaypointSpacing, "metres");
  f.Number("arcStepDegrees", t.arcStepDegrees, L::kMinArcStep, L::kMaxArcStep, "degrees");
  f.Number("checkpointSpacing", t.checkpointSpacing, L::kMinCheckpointSpacing, L::kMaxCheckpointSpacing, "metres");
  f.Number("startDistance", t.startDistance, 0.0f, L::kMaxStartDistance, "metres");
  f.Number("startLineOffset", t.startLineOffset, 0.0f, L::kMaxStartLineOffset, "metres");
  f.Number("startLineDepth", t.startLineDepth, L::kMinStartLineDepth, L::kMaxStartLineDepth, "metres");
  // These lists start out empty in TrackData, so their defaults are set here, before the reads
  // that may replace them. Two rows by two lanes make four slots.
  t.gridRows = {0.7f, 1.3f};
  t.gridLanes = {-0.35f, 0.35f};
  f.Numbers("gridRows", t.gridRows, 1, L::kMaxGridRows, 0.0f, L::kMaxGridBack, "metres");
  f.Numbers("gridLanes", t.gridLanes, 1, L::kMaxGridLanes, -L::kMaxRoadWidth, L::kMaxRoadWidth, "metres");
  // The two sides are read as one list and copied back only after the ok() test. The count of
  // exactly 2 is what makes floor[0] and floor[1] valid there.
  std::vector<float> floor{t.floorWidth, t.floorDepth};
  f.Numbers("floorSize", floor, 2, 2, L::kMinFloor, L::kMaxFloor, "metres");
  t.countdown = {"3", "2", "1", "GO!"};
  f.Texts("countdown", t.countdown, 1, L::kMaxCountdownSteps, L::kMaxCountdownText);
  if (!f.ok()) return std::nullopt;
  t.floorWidth = floor[0];
  t.floorDepth = floor[1];

  // Each list is within its own limit by now, but 16 rows by 16 lanes would still make 256 slots,
  // so the product needs its own check.
  const auto slots = t.gridRows.size() * t.gridLanes.size();
  if (slots > static_cast<std::size_t>(L::kMaxGridSlots)) {
    error = "the grid has " + std::to_string(slots) + " slots (\"gridRows\" times \"gridLanes\"); at most " +
            std::to_string(L::kMaxGridSlots);
    return std::nullopt;
  }
  // Room for the middle of a car: half the road less half a car. A 1.6 m road gives 0.7 m. The
  // default lanes at 0.35 m are tested as well, so a road narrower than 0.9 m needs its own
  // "gridLanes". The small tolerance below absorbs float rounding for a lane right at the edge.
  const float laneRoom = 0.5f * t.roadWidth - L::kCarHalfWidth;
  for (std::size_t i = 0; i < t.gridLanes.size(); ++i)
    if (std::fabs(t.gridLanes[i]) > laneRoom + 1e-4f) {
      error = "\"gridLanes\": lane " + std::to_string(i + 1) + " at " + Figure(t.gridLanes[i]) +
              " m puts a car off the road; lanes lie within " + Figure(laneRoom) + " m of the centre line";
      return std::nullopt;
    }

  if (!ReadCorners(j, t.corners, error)) return std::nullopt;
  if (j.contains("difficulty") && !ReadDifficulty(j.at("difficulty"), t.roadWidth, t.difficulty, error))
    return std::nullopt;
  if (j.contains("pickups")) {
    t.pickupsGiven = true;
    if (!ParsePickups(j.at("pickups"), t.pickups, error)) return std::nullopt;
  }
  // Needs the corners, the spacings and the start offset, so it can run only after all of them
  // have been read.
  if (!CheckCentreLine(t, error)) return std::nullopt;
  return t;
}

// Works in two passes: first each corner is replaced by an arc touching both its edges, then the
// loop is walked and sampled. It relies on what ReadCorners enforces: at least three corners,
// neighbours apart, and a real turn at each. Otherwise the normalised directions or the tangent
// lengths have no usable value.
std::vector<Vector3> TrackData::CentreLine(std::string& error) const {
  const std::size_t n = corners.size();
  // One rounded corner: where the road leaves the incoming edge, where it joins the outgoing one,
  // and the circle between them. A positive sweep turns from +z towards +x.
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
    // The sign of the cross product tells which way the road bends. Driving along +z and turning
    // to +x gives y = 1, so side is 1. It picks both the side the centre lies on and the direction
    // of the sweep, and the two must agree or the arc would miss its end point.
    const float side = glm::cross(dIn, dOut).y >= 0.0f ? 1.0f : -1.0f;
    const float r = corners[i].radius;
    // Distance from the corner to the points where the arc touches its edges. A square corner of
    // radius 2 m uses 2 m of each edge; at 120 degrees the same radius uses about 3.46 m.
    const float tangent = r * std::tan(turn * 0.5f);
    const float lenIn = glm::length(here - prev), lenOut = glm::length(next - here);
    // Each edge is shared by two corners, so each may use up to half of it; that keeps
    // neighbouring arcs from overlapping. A square corner on a 4 m edge can have a radius of at
    // most 2 m. The tolerance lets an exact fit through despite rounding.
    if (tangent > 0.5f * lenIn + 1e-4f || tangent > 0.5f * lenOut + 1e-4f) {
      error = "corner " + std::to_string(i + 1) + ": radius " + Figure(r) + " m is too large for its edges";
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
  // Splits the stretch into equal steps no longer than waypointSpacing: 1.2 m at 0.5 m becomes
  // three steps of 0.4 m. The end point b is left out, because the next piece starts there and
  // would add it a second time.
  auto addStraight = [&](const Vector3& a, const Vector3& b, bool includeStart) {
    const float len = glm::length(b - a);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / waypointSpacing)));
    for (int s = includeStart ? 0 : 1; s < steps; ++s) pts.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)));
  };
  // Steps are equal and at most arcStepDegrees wide: 90 degrees at 12 gives 7.5, rounded up to 8
  // steps of 11.25. The arc's end is left to the straight that follows.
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
  // A distance past the end of the straight is held at its end: 3 m on a 10 m straight stays 3, on
  // a 2 m straight it becomes 2.
  const float startAt = std::clamp(startDistance, 0.0f, firstLen);
  const Vector3 zero = s0 + glm::normalize(s1 - s0) * startAt;
  addStraight(zero, s1, true);
  // The walk began after corner 0, so arc 0 comes last: with four corners the order is 1, 2, 3, 0.
  // At k == n the straight runs only as far as the zero point, which closes the loop without
  // driving the first stretch twice.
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
