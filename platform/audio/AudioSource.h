#pragma once
// AudioSource: a sound emitter on a scene object.
//
// A source holds a clip and its play state (volume, pitch, loop, mute, spatial blend, playing or
// paused). The state is complete without a sound device, so headless runs and tests see exactly
// what a player would hear: a source is playing from Play() until its clip has run out (clip
// length / pitch of unscaled time, never for looping clips) or Stop(). The mixer of the windowed
// game reads these sources each frame and plays them; headless, nobody listens.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

// A sound clip: its name, its length in seconds, and (once loaded or synthesised) its samples.
struct AudioClip {
  std::string name;
  float length = 1.0f;
  std::shared_ptr<const std::vector<float>> samples;  // mono, 44.1 kHz; empty headless
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float spatialBlend = 0.0f;  // 0 = flat 2D, 1 = fully positional
  std::string mixerGroup = "SFX";

  void Play();
  void PlayOneShot(const AudioClipRef& c, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds played of the current clip.
  float playbackTime() const;
  // How many times Play or PlayOneShot started a sound (read by tests and the mixer).
  int playCount() const { return playCount_; }
  const AudioClipRef& lastOneShot() const { return lastOneShot_; }
  // How many of those were PlayOneShot, and the volume scale of the last one (read by the mixer,
  // which starts a separate voice for each one-shot).
  int oneShotCount() const { return oneShotCount_; }
  float lastOneShotVolume() const { return lastOneShotVolume_; }

 protected:
  void Awake() override;

 private:
  double Now() const;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0.0;
  double pausedAt_ = 0.0;
  int playCount_ = 0;
  AudioClipRef lastOneShot_;
  int oneShotCount_ = 0;
  float lastOneShotVolume_ = 1.0f;
};

}  // namespace platform
