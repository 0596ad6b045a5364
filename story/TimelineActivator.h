#pragma once
// TimelineActivator: starts the story's intro cut-scene, with a moment of slow motion first.
//
// When the intro scene starts it reports "first_interaction" and asks for the cut-scene in 10 s
// (the delayed call "StartTimeline"); a contact with a car (tag "Car") asks for it sooner. The
// first request wins and the others do nothing. The start, in order:
//   1. 0.5 s of game time;
//   2. slow motion (isSlowed): each frame the time scale eases towards 0.3 and the music drops
//      to half pitch; 2 s of real time, since game time crawls meanwhile;
//   3. shows `timeline` (showing it starts the cut-scene), ends the slow motion at time scale 1
//      with the physics step the scene began with, and starts fading the music
//      (1/12 of full volume a second of game time);
//   4. after 6 s of game time the music is silent.
// Escape puts the time scale back to 1 (and the physics step with it) at any time.
//
// The physics step during slow motion follows the time scale (step x scale, so the ticks a real
// second stay the same); it is taken from the engine when the scene wakes, not assumed, so a
// scene that runs at another step gets its own step back.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

namespace game {

class TimelineActivator : public platform::Component {
 public:
  platform::Ref<platform::GameObject> timeline;  // the cut-scene; showing it starts it
  platform::Ref<platform::AudioSource> bgMusic;

  static constexpr float kStartDelay = 10.0f;      // s of game time before the cut-scene starts by itself
  static constexpr float kSlowTimeScale = 0.3f;    // the slow motion's time scale
  static constexpr float kSlowPitch = 0.5f;        // the music's pitch in slow motion
  static constexpr float kMusicFadeSeconds = 12.0f;  // s of game time from full volume to silence
  static constexpr float kMusicFadeHold = 6.0f;    // s of game time after the cut-scene shows: music off

  bool triggered() const { return isTriggered; }
  bool slowed() const { return isSlowed; }
  bool musicFading() const { return isMusicFade; }
  // Starts the cut-scene unless it has started already.
  void StartTimeline();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::GameObject& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  platform::Sequence Activate();
  void SetTimeScale(float scale);

  bool isTriggered = false;
  bool isSlowed = false;
  bool isMusicFade = false;
  double normalStep_ = 0.02;  // the physics step at wake-up, s of game time
};

}  // namespace game
