/*
 * Polls frameSource until index count - 1, then latches ended_, so polling stops.
 */
#include "story/VideoPlayback.h"

#include "platform/log/Log.h"

namespace game {

void VideoPlayback::Update() {
  if (ended_ || !frameSource) return;
  const Frames f = frameSource();
  if (f.count > 0 && f.frame >= f.count - 1) {
    ended_ = true;
    log().Info("Video Ended");
  }
}

}  // namespace game
