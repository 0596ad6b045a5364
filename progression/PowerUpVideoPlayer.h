#pragma once
// PowerUpVideoPlayer: plays a power's demonstration clip on the power screen's information
// panel. A clip is not a video file: it is a short loop the scene draws in the engine (see the
// content's PowerDemo), named after its power and `length` seconds long. The player only keeps
// the clock of the loop: Play starts `clip` from its first moment, every frame while it plays
// the clip time moves on by the frame time and wraps at the clip's end, and Stop holds it. What draws
// the clip reads `clip` and clipTime(), so nothing is drawn or computed while no clip plays.
//
// The player stops by itself when its object is hidden (the panel closing), and a clip of no
// length stands still at its first moment.
#include <string>

#include "platform/core/Component.h"

namespace game {

// A demonstration clip: the power it shows and the seconds of its loop.
struct PowerUpClip {
  std::string name;
  float length = 0.0f;
};

class PowerUpVideoPlayer : public platform::Component {
 public:
  PowerUpClip clip;

  // Plays `c` from its start (a clip already playing starts again).
  void Play(const PowerUpClip& c);
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the loop, 0 to the clip's length.
  float clipTime() const { return time_; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace game
