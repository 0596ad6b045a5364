#include "powers/DriverModel.h"

#include <array>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"

using namespace platform;

namespace game {

namespace {

// Novice to expert, tuned on level 1 against its opponents: the reaction delay costs the most (a
// car that turns in late meets the wall), then the misjudged bearing and the wide corners. A novice
// sees the road a fifth of a second late, misjudges it by up to 8 degrees, steers at the smallest
// offset (it saws at the wheel) and takes one corner in four wide; an expert sees it at once, is
// nearly exact and rarely misses an apex.
constexpr std::array<DriverSkillTable, 3> kSkills{{
    //  name     delay  error  hold  band  lift  spread wide  wideBand throttle straight hesitate aims
    {"novice", 0.20, 8.0f, 0.50, 3.0f, 55.0f, 15.0f, 0.25f, 18.0f, 0.90f, -1.0f, 6.0, false},
    {"average", 0.15, 5.0f, 0.40, 5.0f, 58.0f, 10.0f, 0.15f, 16.0f, 0.95f, 15.0f, 2.0, true},
    {"expert", 0.03, 1.0f, 0.30, 4.0f, 62.0f, 3.0f, 0.02f, 10.0f, 1.00f, 6.0f, 0.5, true},
}};

}  // namespace

const DriverSkillTable& SkillTable(DriverSkill skill) { return kSkills[static_cast<std::size_t>(skill)]; }

std::optional<DriverSkill> SkillNamed(std::string_view name) {
  for (std::size_t i = 0; i < kSkills.size(); ++i)
    if (name == kSkills[i].name) return static_cast<DriverSkill>(i);
  return std::nullopt;
}

double DriverModel::Uniform() {
  if (!seeded_) {
    state_ = seed ^ 0x9E3779B97F4A7C15ull;  // its own stream, apart from the engine's
    seeded_ = true;
  }
  // splitmix64: the same numbers on every machine and library
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

void DriverModel::Press(KeyCode key, bool down) {
  if (key == KeyCode::None || input().GetKey(key) == down) return;
  input().SetKey(key, down);
}

float DriverModel::SeenBearing(double now, const CarController& car, const Vector3& marker) {
  const DriverSkillTable& s = SkillTable(skill);
  // The road is seen late, the car's own heading at once: the marker where it was a reaction
  // delay ago, from where the car is now.
  seen_.emplace_back(now, marker);
  while (seen_.size() > 1 && seen_[1].first <= now - s.reactionDelay) seen_.pop_front();
  Vector3 toMarker = seen_.front().second - car.transform().position();
  toMarker.y = 0.0f;
  Vector3 forward = car.transform().forward();
  forward.y = 0.0f;
  if (now >= errorUntil_) {
    // Two draws summed: small misjudgements are more common than large ones.
    error_ = static_cast<float>((Uniform() + Uniform() - 1.0) * s.steerError);
    errorUntil_ = now + s.errorHold;
  }
  return math::SignedAngle(forward, toMarker, math::Up) + error_;  // positive: marker to the right
}

void DriverModel::Corners(float seen) {
  const DriverSkillTable& s = SkillTable(skill);
  const float off = std::abs(seen);
  if (!inCorner_ && off > cornerDegrees) {
    inCorner_ = true;
    ++tally_.corners;
    liftOff_ = s.liftOff + static_cast<float>((Uniform() * 2.0 - 1.0) * s.liftOffSpread);
    wide_ = Uniform() < s.wideChance;
    if (wide_) ++tally_.wideCorners;
  } else if (inCorner_ && off < s.deadBand) {
    inCorner_ = false;
    wide_ = false;
  }
}

bool DriverModel::CarAhead(const CarController& car) const {
  Vector3 forward = car.transform().forward();
  forward.y = 0.0f;
  for (const CarController* other : scene().FindObjectsOfType<CarController>()) {
    if (other == &car) continue;
    Vector3 to = other->transform().position() - car.transform().position();
    to.y = 0.0f;
    const float distance = math::Magnitude(to);
    if (distance > aimRange || distance < 0.01f) continue;
    if (std::abs(math::SignedAngle(forward, to, math::Up)) < aimDegrees) return true;
  }
  return false;
}

void DriverModel::Powers(CarController& car, double now, float bearing) {
  const DriverSkillTable& s = SkillTable(skill);
  if (!powers_)
    for (NitrosHandler* n : scene().FindObjectsOfType<NitrosHandler>()) powers_ = n;
  NitrosHandler* p = powers_.get();
  if (!p) return;
  // One frame down is a throw.
  if (throwHeld_) {
    Press(KeyCode::U, false);
    Press(KeyCode::Y, false);
    throwHeld_ = false;
  }
  if (nitroUntil_ >= 0.0 && now >= nitroUntil_) {
    Press(KeyCode::LeftShift, false);
    nitroUntil_ = -1.0;
  }
  auto hesitation = [&] { return now + s.hesitation * (0.5 + Uniform()); };

  const bool straight = std::abs(bearing) < (s.straightDegrees < 0.0f ? 0.0f : s.straightDegrees);
  if (!straight) straightSince_ = -1.0;
  else if (straightSince_ < 0.0) straightSince_ = now;

  if (p->nitroCount <= 0 || p->isNitroActive) {
    nitroReadyAt_ = -1.0;
  } else if (nitroUntil_ < 0.0) {
    if (nitroReadyAt_ < 0.0) nitroReadyAt_ = hesitation();
    const bool onStraight = straightSince_ >= 0.0 && now - straightSince_ >= straightFor;
    if (now >= nitroReadyAt_ && (s.straightDegrees < 0.0f || onStraight)) {
      Press(KeyCode::LeftShift, true);
      nitroUntil_ = now + nitroHoldFor;
      nitroReadyAt_ = -1.0;
      ++tally_.nitroFired;
      if (std::abs(bearing) > cornerDegrees) ++tally_.nitroInCorners;
    }
  }

  const bool fire = p->fireballCount > 0, freeze = p->freezeBallCount > 0;
  if (!fire && !freeze) {
    throwReadyAt_ = -1.0;
  } else {
    if (throwReadyAt_ < 0.0) throwReadyAt_ = hesitation();
    if (now >= throwReadyAt_ && (!s.aims || CarAhead(car))) {
      Press(fire ? KeyCode::U : KeyCode::Y, true);
      throwHeld_ = true;
      throwReadyAt_ = -1.0;
      ++tally_.thrown;
    }
  }
}

void DriverModel::LetGo(CarController& car) {
  for (KeyCode k : {car.key_Left, car.key_Right, car.key_Up, car.key_Down, car.key_Respawn, KeyCode::LeftShift,
                    KeyCode::U, KeyCode::Y})
    Press(k, false);
}

void DriverModel::Update() {
  if (!car_)
    for (CarController* cc : scene().FindObjectsOfType<CarController>())
      if (cc->playerNumber == 1) car_ = cc;
  CarController* car = car_.get();
  if (!car) return;
  if (car->raceIsFinished) {
    LetGo(*car);
    return;
  }
  const CarPathFollow* follow = car->carPathFollow.get();
  const GameObject* marker = follow ? follow->target.get() : nullptr;
  if (!marker) return;
  const double now = time().timeSinceLevelLoad();
  const DriverSkillTable& s = SkillTable(skill);
  const float seen = SeenBearing(now, *car, marker->transform().position());
  Corners(seen);
  if (!car->b_CountdownActivate) Powers(*car, now, seen);
  if (Unstick(*car, now, seen)) return;

  const float band = wide_ ? s.wideDeadBand : s.deadBand;
  const bool right = seen > band, left = seen < -band;
  if (right && !input().GetKey(car->key_Right)) ++tally_.steerPresses;
  if (left && !input().GetKey(car->key_Left)) ++tally_.steerPresses;
  Press(car->key_Down, false);
  Press(car->key_Right, right);
  Press(car->key_Left, left);
  // On a straight the foot wavers: off for a moment now and then.
  if (now >= throttleUntil_) {
    throttleOn_ = Uniform() < s.throttleShare;
    throttleUntil_ = now + 0.25;
  }
  const bool lift = !wide_ && std::abs(seen) >= liftOff_;
  Press(car->key_Up, throttleOn_ && !lift);
}

bool DriverModel::Unstick(CarController& car, double now, float bearing) {
  const bool held = car.b_CountdownActivate || car.b_CarIsRespawning || car.b_Pause;
  const StuckCar::Outcome outcome =
      stuck_.Check(car, now, held, bearing, SkillTable(skill).deadBand, {backOutAfter, backOutFor, respawnAfter, headway},
                   [this](KeyCode key, bool down) { Press(key, down); });
  if (outcome == StuckCar::Outcome::Respawned) ++tally_.respawns;
  return outcome != StuckCar::Outcome::Free;
}

void DriverModel::OnDisable() {
  if (CarController* car = car_.get()) LetGo(*car);
}

}  // namespace game
