#pragma once
// DriverModel: a driver of a given skill for the player's car, for batch races. Like the
// Autopilot it presses the player's own keys (arrows, H, Left Shift for the nitro, U and Y for the
// fireball and the freeze ball), so the car, its powers and the race see a player; unlike it, it
// drives as a person of that skill would.
//
// How it drives. Every frame it steers toward the car's route marker, but toward where the marker
// was `reactionDelay` seconds ago (it reacts to the road ahead late; its own heading it knows at
// once), misjudged by a steering error
// drawn afresh every `errorHold` seconds (spread `steerError`). Each corner (the marker swinging
// past `cornerDegrees` off the nose) it decides afresh where it lifts off the throttle: the skill's
// lift-off angle plus a per-corner spread (a low angle brakes early, a high one late), and with
// chance `wideChance` it misses the apex: it keeps the throttle on and steers only once the marker
// lies `wideDeadBand` degrees off, taking the corner wide. It holds the throttle `throttleShare`
// of the time on straights (a novice's foot wavers).
//
// Nitro and powers. With a nitro in stock an expert waits for a straight (the marker within
// `straightDegrees` for a while); a novice fires it after a hesitation at any point, corners
// included. A fireball or freeze ball is thrown at a car ahead (within `aimDegrees` of the nose and
// `aimRange` metres) by drivers that aim, or after a hesitation at nothing by those that do not.
//
// Stuck: like a player it backs out after 2 s without headway along the route and presses the
// respawn key after 5 s, so no driver is stuck for ever.
//
// Its draws come from its own random stream seeded with `seed` (the race's seed), never the
// engine's, so the opponents' draws do not shift with the driver's.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"
#include "race/StuckCar.h"

namespace game {

class CarController;
class NitrosHandler;

enum class DriverSkill { Novice, Average, Expert };

// How a driver of one skill drives. Angles in degrees, times in seconds.
struct DriverSkillTable {
  const char* name;
  double reactionDelay;  // how old its view of the route marker is
  float steerError;      // spread of its misjudging of the marker's bearing
  double errorHold;      // how long one misjudgement lasts
  float deadBand;        // steers only when the marker is farther off the nose
  float liftOff;         // lifts off the throttle when the marker is this far off (mean)
  float liftOffSpread;   // per-corner spread of that: early or late braking
  float wideChance;      // chance a corner is taken wide (a missed apex)
  float wideDeadBand;    // the dead band while taking a corner wide
  float throttleShare;   // share of the time the throttle is held on a straight
  float straightDegrees;  // below 0: fires the nitro anywhere; else only on a straight this true
  double hesitation;     // seconds after a power is in stock before it may fire it (mean)
  bool aims;             // throws only at a car ahead
};

// The three skills, novice to expert.
const DriverSkillTable& SkillTable(DriverSkill skill);
// "novice", "average", "expert" to a skill; nothing for any other name.
std::optional<DriverSkill> SkillNamed(std::string_view name);

class DriverModel : public platform::Component {
 public:
  DriverSkill skill = DriverSkill::Average;
  std::uint64_t seed = 1;
  float cornerDegrees = 15.0f;   // the marker this far off the nose starts a corner
  float straightFor = 0.6f;      // seconds the marker must stay near the nose to be a straight
  float aimDegrees = 12.0f;      // a car this close to the nose is in the line of fire
  float aimRange = 6.0f;         // metres
  double nitroHoldFor = 1.0;     // seconds it holds the nitro key
  double backOutAfter = 2.0;     // seconds without headway before it backs out
  double backOutFor = 1.0;       // seconds of reversing
  double respawnAfter = 5.0;     // seconds without headway before it presses the respawn key
  float headway = 0.5f;          // route metres that count as headway

  // What it did, for checks and tuning.
  struct Tally {
    int steerPresses = 0;   // left or right pressed
    int nitroFired = 0;
    int nitroInCorners = 0;  // fired with the marker off a straight
    int thrown = 0;          // fireballs and freeze balls
    int wideCorners = 0;
    int corners = 0;
    int respawns = 0;        // respawn key presses
  };
  const Tally& tally() const { return tally_; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Press(platform::KeyCode key, bool down);
  double Uniform();  // [0, 1) from its own stream
  float SeenBearing(double now, const CarController& car, const platform::Vector3& marker);
  void Corners(float seen);
  void Powers(CarController& car, double now, float bearing);
  bool CarAhead(const CarController& car) const;
  bool Unstick(CarController& car, double now, float bearing);
  void LetGo(CarController& car);

  std::uint64_t state_ = 0;
  bool seeded_ = false;
  platform::Ref<CarController> car_;
  platform::Ref<NitrosHandler> powers_;
  std::deque<std::pair<double, platform::Vector3>> seen_;  // (time, marker position) of the last frames
  float error_ = 0.0f;
  double errorUntil_ = -1.0;
  bool inCorner_ = false;
  bool wide_ = false;
  float liftOff_ = 60.0f;
  double straightSince_ = -1.0;
  double nitroReadyAt_ = -1.0, throwReadyAt_ = -1.0;
  double nitroUntil_ = -1.0;
  bool throwHeld_ = false;
  double throttleUntil_ = -1.0;
  bool throttleOn_ = true;
  StuckCar stuck_;
  Tally tally_;
};

}  // namespace game
