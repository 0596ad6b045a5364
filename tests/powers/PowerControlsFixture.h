#pragma once
// A small race for the power controls: one player's car on the driving ground, a race manager
// whose car list holds it, and a NitrosHandler with everything it drives built by hand (the ten
// count labels and wheel icons, the quick button with its icon, the wheel panel with its radial
// layout and its backdrop, the power notice, the nitro and tank buttons, the gauge, the speed effect, the music and the nitro sounds).
// The saved keys can be set before the scene loads, so the handler starts from them.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RadialLayout.h"
#include "platform/ui/Text.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"
#include "saves/PrefsStore.h"
#include "tests/support/CarFixture.h"

namespace testing_support {

struct PowerControls {
  using PowerType = game::PowerPickUp::PowerType;
  static constexpr double kRaceStart = 6.0;  // the handler lets powers act 6 s after the load

  // `keys` writes saved values before the scene loads; `tune` sets the handler's scene values.
  explicit PowerControls(const std::function<void(game::PrefsStore&)>& keys = {},
                         const std::function<void(game::NitrosHandler&)>& tune = {}) {
    if (keys) keys(game::PrefsStore::Of(ground.engine));
    ground.Build({CarSpot{}}, [this, tune](platform::Scene& s) {
      auto* gm = s.CreateObject("Game_Manager")->AddComponent<game::Game_Manager>();
      gm->b_TuningZone = true;  // the car is already placed: the manager lists it and lets it drive
      manager = gm;

      platform::GameObject* root = s.CreateObject("NitrosHandler");
      nh = root->AddComponent<game::NitrosHandler>();
      auto sound = [&](const char* name, float length) {
        auto* a = s.CreateObject(name, &root->transform())->AddComponent<platform::AudioSource>();
        a->clip = std::make_shared<const platform::AudioClip>(platform::AudioClip{name, length, nullptr});
        return a;
      };
      nh->mainBgSnd = music = sound("music", 12.0f);
      nh->nitrosStartSnd = startSound = sound("nitro_start", 1.0f);
      nh->nitrosLoopSnd = loopSound = sound("nitro_loop", 2.0f);
      loopSound->loop = true;

      for (const game::PowerKind& k : game::kPowerKindTable) {
        auto* icon = s.CreateObject(std::string("icon_") + std::string(k.name), &root->transform())
                         ->AddComponent<platform::Image>();
        icon->sprite = std::string("sprite_") + std::string(k.name);
        nh->powerUIImages[static_cast<std::size_t>(k.wheelImage)] = icon;
        auto* label = s.CreateObject(std::string("count_") + std::string(k.name), &root->transform())
                          ->AddComponent<platform::Text>();
        labels[static_cast<std::size_t>(k.type)] = label;
      }
      nh->fireballCountText = Label(PowerType::Fireball);
      nh->freezeBallCountText = Label(PowerType::FreezeBall);
      nh->nitroCountText = Label(PowerType::Nitro);
      nh->tornedoCountText = Label(PowerType::SlowDown);
      nh->callJWCountText = Label(PowerType::CallJW);
      nh->callPoliceCountText = Label(PowerType::CallPolice);
      nh->callKidCountText = Label(PowerType::CallBaby);
      nh->bullSummonCountText = Label(PowerType::BullPower);
      nh->horseSummonCountText = Label(PowerType::HorsePower);
      nh->tankSummonCountText = Label(PowerType::TankPower);

      quickButton = s.CreateObject("QuickPower", &root->transform());
      nh->powerUpButton = quickButton;
      nh->powerClickImage = quickIcon = quickButton->AddComponent<platform::Image>();
      wheelPanel = s.CreateObject("PowerWheel", &root->transform());
      nh->wheelLayout = wheel = wheelPanel->AddComponent<platform::RadialLayout>();
      nh->powerUpScroller = wheelPanel;
      wheelPanel->SetActive(false);
      wheelBackdrop = s.CreateObject("WheelBackdrop", &root->transform());
      nh->wheelBackdrop = wheelBackdrop;
      wheelBackdrop->SetActive(false);
      nitroButton = s.CreateObject("NitroButton", &root->transform());
      nh->nitroButton = nitroButton;
      nh->slider = gauge = nitroButton->AddComponent<platform::Image>();
      tankButton = s.CreateObject("TankFire", &root->transform());
      nh->tankFireButton = tankButton;
      tankButton->SetActive(false);
      speedEffect = s.CreateObject("SpeedLines", &root->transform());
      nh->wrapEffect = speedEffect;
      speedEffect->SetActive(false);
      platform::GameObject* noticeObj = s.CreateObject("PowerNotice", &root->transform());
      nh->powerNotice = notice = noticeObj->AddComponent<game::PowerNotice>();
      notice->text = noticeText = s.CreateObject("NoticeLine", &noticeObj->transform())->AddComponent<platform::Text>();
      rewardIcon = s.CreateObject("RewardIcon", &root->transform());
      nh->rewardIcon = rewardIcon;
      rewardIcon->SetActive(false);
      nh->nitroExtraSpeed = 1.5f;
      if (tune) tune(*nh);
    });
  }

  game::CarController& car() { return ground.car(0); }
  platform::Time& time() { return ground.engine.time(); }
  game::PrefsStore& prefs() { return game::PrefsStore::Of(ground.engine); }
  platform::Text* Label(PowerType t) const { return labels[static_cast<std::size_t>(t)]; }
  platform::Image* Icon(PowerType t) const {
    return nh->powerUIImages[static_cast<std::size_t>(game::KindOf(t).wheelImage)].get();
  }
  // Runs to the moment the powers open (and a frame more).
  void StartRace() {
    ground.RunUntil([this] { return nh->isRaceStarted; }, kRaceStart + 1.0);
    Frames(1);
  }
  // Runs `n` frames of `frame` seconds of real time.
  void Frames(int n, double frame = 0.02) {
    for (int i = 0; i < n; ++i) ground.engine.RunFrame(frame);
  }
  void Key(platform::KeyCode key, bool down) { ground.Key(key, down); }

  DrivingGround ground;
  game::Game_Manager* manager = nullptr;
  game::NitrosHandler* nh = nullptr;
  std::array<platform::Text*, game::kPowerKinds> labels{};  // by power kind
  platform::Image* quickIcon = nullptr;
  platform::Image* gauge = nullptr;
  platform::RadialLayout* wheel = nullptr;
  platform::GameObject* quickButton = nullptr;
  platform::GameObject* wheelPanel = nullptr;
  platform::GameObject* wheelBackdrop = nullptr;
  platform::GameObject* nitroButton = nullptr;
  platform::GameObject* tankButton = nullptr;
  platform::GameObject* speedEffect = nullptr;
  platform::GameObject* rewardIcon = nullptr;
  game::PowerNotice* notice = nullptr;
  platform::Text* noticeText = nullptr;
  // The notice's line while it shows, "" while it is hidden.
  std::string Notice() const {
    return noticeText->gameObject().activeSelf() ? noticeText->text : std::string();
  }
  platform::AudioSource* music = nullptr;
  platform::AudioSource* startSound = nullptr;
  platform::AudioSource* loopSound = nullptr;
};

}  // namespace testing_support
