#pragma once
// CarModifiers: the named changes to a car's top speed, drive force and turn rate, and the one
// rule by which they add up.
//
// A car has its own value of each: its tuning, set when the car is built (a garage upgrade or a
// dropped car's new top speed changes it later). Whatever changes one while the race runs - the
// difficulty row of an opponent, the nitro, a power state, a driver easing off - adds a modifier
// under its owner's name and removes it when it is done; nobody writes the value itself. The value
// the car drives with is worked out again whenever a modifier comes, changes or goes:
//
//   1. own value, plus every Offset                the car's own value (a difficulty row's speed)
//   2. the newest Replace takes its place          what the car becomes (a bull, a tank) or does
//                                                  itself (the nitro's ramp)
//   3. the lowest Impose takes its place           what others inflict (frozen, burning, slowed,
//                                                  caught, grabbed), which wins over anything the
//                                                  car becomes or does
//   4. plus every Add                              a driver easing off its drive force
//   5. times every Scale                           a factor on whatever came out
//   6. the newest Override takes its place         a ramp that carries the value from wherever
//                                                  it is (the nitro), even through a state
//
// Offsets and Adds are summed in the order they came. With no modifier the value is exactly the
// car's own; when the last one goes it is exactly that again, however many overlapped.
//
// An Override ramps from where the value is: whenever anything else changes the value (a state
// begins or ends, the own value is set), Rebase puts every Override at the new value of steps 1
// to 5, and the ramp carries on from there.
//
// A modifier may carry an end time, in game seconds since the scene's load; ExpireUntil removes
// every modifier whose time has come (the car calls it each physics tick).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class CarValue : std::uint8_t { TopSpeed, DriveForce, TurnRate };
enum class ModifierRule : std::uint8_t { Offset, Replace, Impose, Add, Scale, Override };

class CarModifiers {
 public:
  static constexpr std::size_t kValues = 3;

  CarModifiers(float topSpeed, float driveForce, float turnRate) : own_{topSpeed, driveForce, turnRate} {}

  // Adds a modifier and returns its id (never 0). `owner` names who added it, for a reader.
  int Add(CarValue value, ModifierRule rule, float amount, std::string_view owner, std::optional<double> endsAt = {});
  // Changes an existing modifier's amount; its place among the others stays. False when the id
  // is not there (ended, or never added).
  bool SetAmount(int id, float amount);
  // Removes a modifier; false when it was not there.
  bool Remove(int id);
  // Removes every modifier whose end time is at or before `now`; true when one went.
  bool ExpireUntil(double now);
  bool Has(int id) const;
  bool IsOverride(int id) const;
  // Every Override takes the value that steps 1 to 5 give now.
  void Rebase();
  // Every modifier that `owner` added.
  std::vector<int> IdsOf(std::string_view owner) const;

  // The car's own value with its Offsets (step 1).
  float Own(CarValue value) const;
  // The car's own value becomes `v`, its Offsets folded in (they are removed).
  void SetOwn(CarValue value, float v);
  // The value with every modifier applied, or with every one but `left` out.
  float Resolve(CarValue value, int leftOut = 0) const;

  std::size_t size() const { return mods_.size(); }

 private:
  struct Modifier {
    int id = 0;
    CarValue value = CarValue::TopSpeed;
    ModifierRule rule = ModifierRule::Offset;
    float amount = 0.0f;
    std::string owner;
    std::optional<double> endsAt;
  };
  static std::size_t Index(CarValue v) { return static_cast<std::size_t>(v); }
  // Steps 1 to 5 (withOverrides false) or all six.
  float Resolve(CarValue value, int leftOut, bool withOverrides) const;

  std::array<float, kValues> own_;
  std::vector<Modifier> mods_;  // in the order they came
  std::size_t timed_ = 0;       // how many of them carry an end time
  int nextId_ = 1;
};

}  // namespace game
