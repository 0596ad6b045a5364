/*
 * Keeps the looping clock of one clip, which Play rewinds, Update advances and OnDisable halts.
 */
#include "progression/PowerUpVideoPlayer.h"

#include <cmath>

#include "platform/time/Time.h"

using namespace platform;

namespace game {

void PowerUpVideoPlayer::Play(const PowerUpClip& c) {
  clip = c;
  time_ = 0.0f;
  playing_ = true;
}

void PowerUpVideoPlayer::Stop() { playing_ = false; }

void PowerUpVideoPlayer::Update() {
  if (!playing_ || clip.length <= 0.0f) return;
  // The remainder carries over: with a length of 4, 3.9 + 0.3 gives 0.2.
  time_ = std::fmod(time_ + time().deltaTime(), clip.length);
}

void PowerUpVideoPlayer::OnDisable() { Stop(); }

}  // namespace game
