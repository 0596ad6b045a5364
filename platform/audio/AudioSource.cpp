/*
 * Keeps the play state as timestamps on the unscaled clock, from which position and clip end are
 * worked out when asked.
 */
#include "platform/audio/AudioSource.h"

#include "platform/time/Time.h"

namespace platform {

double AudioSource::Now() const { return time().unscaledTime(); }

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  paused_ = false;
  startedAt_ = Now();
  ++playCount_;
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
  if (!c) return;
  lastOneShot_ = c;
  lastOneShotVolume_ = volumeScale;
  // Raising both counts keeps their difference unchanged, so a one-shot is not mistaken for a new
  // Play.
  ++playCount_;
  ++oneShotCount_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  pausedAt_ = Now();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Started at 10, paused at 12, resumed at 15: the start becomes 13, so 2 seconds stay played.
  startedAt_ += Now() - pausedAt_;
}

float AudioSource::playbackTime() const {
  if (!playing_) return 0.0f;
  const double end = paused_ ? pausedAt_ : Now();
  return static_cast<float>((end - startedAt_) * (pitch > 0.0f ? pitch : 0.0f));
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_) return false;
  if (!clip) return false;
  // playing_ stays true after the clip runs out, so only this comparison ends it.
  return loop || playbackTime() < clip->length;
}

}  // namespace platform
