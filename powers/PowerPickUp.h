#pragma once
// PowerPickUp: a power item lying on the track (a trigger volume with a visual), and the shared
// power kind PowerPickUp::PowerType with the table that maps each kind to its stock.
//
// Only the player's car collects an item (computer cars drive through it): it adds one power of
// its kind to the player's stock and becomes the current power. A floating item (`isInAir`)
// stops its ground effects and plays its main particle instead.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "saves/PowerKeys.h"

namespace platform {
class ParticleSystem;
}

namespace game {

class NitrosHandler;
class PrefsStore;

class PowerPickUp : public platform::Component {
 public:
  enum class PowerType : std::int32_t {
    Nitro = 0,
    Fireball = 1,
    FreezeBall = 2,
    SlowDown = 3,
    HorsePower = 4,
    TankPower = 5,
    BullPower = 6,
    CallBaby = 7,
    CallPolice = 8,
    CallJW = 9,
  };

  PowerType power = PowerType::Nitro;
  platform::Ref<platform::GameObject> pickUpEffect;
  platform::Ref<NitrosHandler> nitrosHandler;
  std::vector<platform::Ref<platform::ParticleSystem>> landParticles;
  bool isInAir = false;
  platform::Ref<platform::ParticleSystem> mainParticle;

 protected:
  void Start() override;
 public:
  void OnTriggerEnter(platform::GameObject& other) override;
};

// What each power kind maps to: its saved count and duration (the keys of the saved progress),
// its icon on the power wheel and the names other parts of the game use for it.
struct PowerKind {
  PowerPickUp::PowerType type;
  std::string_view name;           // the kind's own name, as the race's event stream prints it
  std::string_view countKey;       // PrefsStore int, default 5: the player's stock
  std::string_view timeKey;        // PrefsStore int: seconds the power lasts
  int timeDefault;
  int wheelImage;                  // index into NitrosHandler::powerUIImages
  std::string_view rewardString;   // the name a granted reward uses (RewardUserPower)
};

namespace detail {
constexpr PowerKind Kind(PowerPickUp::PowerType type, std::string_view name, const PowerKeys& saved, int wheelImage,
                         std::string_view rewardString) {
  return {type, name, saved.countKey, saved.timeKey, saved.raceTimeDefault, wheelImage, rewardString};
}
}  // namespace detail

inline constexpr int kPowerKinds = 10;
// In the order of PowerType; the saved keys come from the progress's own table (its order differs).
inline constexpr std::array<PowerKind, kPowerKinds> kPowerKindTable{{
    detail::Kind(PowerPickUp::PowerType::Nitro, "Nitro", keys::Powers[0], 0, "Nitro"),
    detail::Kind(PowerPickUp::PowerType::Fireball, "Fireball", keys::Powers[1], 1, "FireBall"),
    detail::Kind(PowerPickUp::PowerType::FreezeBall, "FreezeBall", keys::Powers[2], 3, "FreezeBall"),
    detail::Kind(PowerPickUp::PowerType::SlowDown, "SlowDown", keys::Powers[3], 2, "Torendo"),
    detail::Kind(PowerPickUp::PowerType::HorsePower, "HorsePower", keys::Powers[5], 9, "HorsePower"),
    detail::Kind(PowerPickUp::PowerType::TankPower, "TankPower", keys::Powers[6], 5, "TankSummon"),
    detail::Kind(PowerPickUp::PowerType::BullPower, "BullPower", keys::Powers[4], 4, "BullPower"),
    detail::Kind(PowerPickUp::PowerType::CallBaby, "CallBaby", keys::Powers[8], 8, "CallKid"),
    detail::Kind(PowerPickUp::PowerType::CallPolice, "CallPolice", keys::Powers[7], 7, "CallPolice"),
    detail::Kind(PowerPickUp::PowerType::CallJW, "CallJW", keys::Powers[9], 6, "CallJW"),
}};

// The power wheel's ten buttons in their order (the keys 1 ... 9, 0 in turn).
inline constexpr std::array<PowerPickUp::PowerType, kPowerKinds> kWheelOrder{
    PowerPickUp::PowerType::Fireball,   PowerPickUp::PowerType::FreezeBall, PowerPickUp::PowerType::Nitro,
    PowerPickUp::PowerType::SlowDown,   PowerPickUp::PowerType::CallJW,     PowerPickUp::PowerType::CallPolice,
    PowerPickUp::PowerType::CallBaby,   PowerPickUp::PowerType::BullPower,  PowerPickUp::PowerType::HorsePower,
    PowerPickUp::PowerType::TankPower,
};

constexpr const PowerKind& KindOf(PowerPickUp::PowerType t) {
  return kPowerKindTable[static_cast<std::size_t>(t)];
}
constexpr bool IsPowerType(int value) { return value >= 0 && value < kPowerKinds; }

// The longest a saved power time may be, in seconds: six times the longest default (10 s), room
// for every upgrade, and a damaged save cannot hold a car frozen for the rest of the race.
inline constexpr int kMaxPowerSeconds = 60;

// The whole seconds a power lasts: its duration key, or the kind's default when none is saved; a
// saved time outside 0 to kMaxPowerSeconds reads as the nearer end, with one log line.
int SavedPowerTime(const PrefsStore& prefs, PowerPickUp::PowerType type);

}  // namespace game
