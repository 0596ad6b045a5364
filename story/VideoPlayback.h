#pragma once
// VideoPlayback: watches a clip's frames and logs "Video Ended" once it reaches its last frame.
// The game ships no video: the frame source is whatever plays the clip (an in-engine sequence, a
// test), asked once a frame.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace game {

class VideoPlayback : public platform::Component {
 public:
  struct Frames {
    std::int64_t frame = 0;  // the frame shown now, from 0
    std::int64_t count = 0;  // the clip's frames; 0 while nothing is loaded
  };
  std::function<Frames()> frameSource;

  std::string vClip;       // the clip's name
  float clipLength = 0.0f;  // s
  bool isClipStarted = false;

  bool ended() const { return ended_; }

 protected:
  void Update() override;

 private:
  bool ended_ = false;
};

}  // namespace game
