#pragma once
// SoundManager: the hub's shared sound sources. Every screen of the hub plays its clicks, rewards
// and purchases through the published instance, so one source of each kind serves every screen
// (a click that starts while the last one still rings restarts it: menu clicks never pile up).
// It also starts the hub's music when the hub opens.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class SoundManager : public platform::Component {
 public:
  // The hub's sound manager; empty in a race scene.
  static platform::Ref<SoundManager> Instance;

  platform::Ref<platform::AudioSource> rewardSound;
  platform::Ref<platform::AudioSource> simpleClick;
  platform::Ref<platform::AudioSource> purchaseSnd;
  platform::Ref<platform::AudioSource> upgradeSnd;
  platform::Ref<platform::AudioSource> diamondBuySnd;
  platform::Ref<platform::AudioSource> carSelectedSnd;
  platform::Ref<platform::AudioSource> wheelStart;
  platform::Ref<platform::AudioSource> wheelStop;
  // The hub's music, started when the hub opens (a looping source).
  platform::Ref<platform::AudioSource> menuMusic;

  // Plays `source` from its start when it is set; nothing otherwise.
  static void Play(const platform::Ref<platform::AudioSource>& source);
  // The menu click of the hub's sound manager, when there is one (every menu button plays it).
  static void Click();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
