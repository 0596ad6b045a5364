#pragma once
// PauseInput: the keyboard and pad side of the pause broadcast. When P goes down, or the pause
// button a player's pad is bound to ("PP_1_Pad_Pause", "PP_2_Pad_Pause": the start button by
// default), it calls PauseManager::PauseGame on the scene object "PauseManager", so one press
// pauses every race component and the next resumes them.
//
// It does nothing while the scene holds a menu canvas ("Canvas_MainMenu", which takes those keys
// for its own navigation), in an online race, or once the race is over for the player (the
// result screen is on its way; a pause then would freeze the cars still racing).
#include <string>

#include "platform/core/Component.h"

namespace game {

class PauseInput : public platform::Component {
 public:
  // Whether a press of this frame asks for the pause broadcast.
  bool PauseAsked() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::string padPause_[2];
};

}  // namespace game
