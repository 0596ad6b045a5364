#pragma once
// Countdown: the start lights. Shows its texts 1.2 s of game time apart, plays each step's clip,
// and releases the race (Game_Manager::RaceStart) when its last text shows.
//
// The race always starts, exactly once, when the count drops below its last step: also without a
// text element, and also when the first frame has no time in it (then nothing is shown until the
// count has moved). The platform caps the frame delta, so no step is skipped.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace platform {
class Text;
}

namespace game {

class Game_Manager;

class Countdown : public platform::Component {
 public:
  bool SeeInspector = false;
  bool b_Pause = false;
  bool b_ActivateCountdown = false;
  float Timer = 0.0f;
  std::string LastTimer = "";
  platform::Ref<platform::Text> txt_Countdown;
  std::vector<std::string> list_Txt;
  std::vector<platform::AudioClipRef> list_Audio;
  platform::Ref<platform::AudioSource> _audio;
  platform::Ref<Game_Manager> gameManager;
  std::string _seconds;
  int _tmpINt = 0;

  void Pause();
  bool raceStartCalled() const { return raceStartCalled_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void CallRaceStart();
  bool raceStartCalled_ = false;
};

}  // namespace game
