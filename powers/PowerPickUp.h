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

namespace platform {
class ParticleSystem;
}

namespace game {

class NitrosHandler;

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

// What each power kind maps to: its saved count and duration, its icon on the power wheel and the
// names other parts of the game use for it.
struct PowerKind {
  PowerPickUp::PowerType type;
  std::string_view name;           // the kind's own name, as the race's event stream prints it
  std::string_view countKey;       // PrefsStore int, default 5: the player's stock
  std::string_view timeKey;        // PrefsStore int: seconds the power lasts
  int timeDefault;
  int wheelImage;                  // index into NitrosHandler::powerUIImages
  std::string_view rewardString;   // the name a granted reward uses (RewardUserPower)
};

inline constexpr int kPowerKinds = 10;
inline constexpr std::array<PowerKind, kPowerKinds> kPowerKindTable{{
    {PowerPickUp::PowerType::Nitro, "Nitro", "NitroCount", "NitrosTime", 3, 0, "Nitro"},
    {PowerPickUp::PowerType::Fireball, "Fireball", "FireBallCount", "FireballTime", 3, 1, "FireBall"},
    {PowerPickUp::PowerType::FreezeBall, "FreezeBall", "FreezeBallCount", "FreezeTime", 3, 3, "FreezeBall"},
    {PowerPickUp::PowerType::SlowDown, "SlowDown", "TorendoCount", "Slow DownTime", 5, 2, "Torendo"},
    {PowerPickUp::PowerType::HorsePower, "HorsePower", "HorseSummonCount", "Horse PowerTime", 5, 9, "HorsePower"},
    {PowerPickUp::PowerType::TankPower, "TankPower", "TankSummonCount", "Tank PowerTime", 5, 5, "TankSummon"},
    {PowerPickUp::PowerType::BullPower, "BullPower", "BullSummonCount", "Bull PowerTime", 5, 4, "BullPower"},
    {PowerPickUp::PowerType::CallBaby, "CallBaby", "CallKidCount", "Call KidTime", 10, 8, "CallKid"},
    {PowerPickUp::PowerType::CallPolice, "CallPolice", "CallPoliceCount", "Call PoliceTime", 10, 7, "CallPolice"},
    {PowerPickUp::PowerType::CallJW, "CallJW", "CallJW", "Call JohnwickTime", 10, 6, "CallJW"},
}};

constexpr const PowerKind& KindOf(PowerPickUp::PowerType t) {
  return kPowerKindTable[static_cast<std::size_t>(t)];
}
constexpr bool IsPowerType(int value) { return value >= 0 && value < kPowerKinds; }

}  // namespace game
