/*
 * Runs a one-time opening in which a coroutine and Update share the work: Activate raises and
 * lowers flags at set times, and Update eases the time scale and fades the music while they are
 * up. Awake has to store the physics step before SetTimeScale is first used.
 */
#include "story/TimelineActivator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collision.h"
#include "platform/time/Time.h"
#include "progression/LevelAnalytics.h"

using namespace platform;

namespace game {

void TimelineActivator::Awake() { normalStep_ = time().fixedDeltaTime(); }

void TimelineActivator::Start() {
  LevelAnalytics::FirstInteraction(engine());
  Invoke("StartTimeline", kStartDelay, [this] { StartTimeline(); });
}

void TimelineActivator::StartTimeline() {
  if (isTriggered) return;
  isTriggered = true;
  StartSequence("Activate", Activate());
}

void TimelineActivator::OnTriggerEnter(GameObject& other) {
  if (other.CompareTag("Car")) StartTimeline();
}

void TimelineActivator::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("Car")) StartTimeline();
}

void TimelineActivator::SetTimeScale(float scale) {
  time().SetTimeScale(scale);
  // Worked out from the stored step, not the current one, so repeated calls do not compound: 0.02
  // at scale 0.3 gives 0.006.
  time().SetFixedDeltaTime(normalStep_ * time().timeScale());
}

Sequence TimelineActivator::Activate() {
  co_await WaitForSeconds(0.5);
  isSlowed = true;
  co_await WaitForSecondsRealtime(2.0);
  if (GameObject* t = timeline.get()) t->SetActive(true);
  // Cleared before the scale returns to 1, or Update would ease it down again.
  isSlowed = false;
  SetTimeScale(1.0f);
  isMusicFade = true;
  co_await WaitForSeconds(kMusicFadeHold);
  // A fade from full volume is only about half done after 6 of its 12 s; this cuts the rest.
  if (AudioSource* m = bgMusic.get()) m->volume = 0.0f;
}

void TimelineActivator::Update() {
  Time& t = time();
  if (input().GetKeyDown(KeyCode::Escape)) SetTimeScale(1.0f);
  AudioSource* music = bgMusic.get();
  if (isSlowed) {
    if (t.timeScale() > kSlowTimeScale) {
      // Capped at 1 so a long frame lands on 0.3 and not below: a 0.02 s frame gives 0.2, taking
      // 1.0 to 0.86.
      const float step = std::min(1.0f, std::max(0.0f, t.deltaTime() * 10.0f));
      SetTimeScale(t.timeScale() + (kSlowTimeScale - t.timeScale()) * step);
    }
    if (music && music->pitch == 1.0f) music->pitch = kSlowPitch;
  }
  if (isMusicFade && music && music->volume > 0.0f)
    music->volume = std::max(0.0f, music->volume - t.deltaTime() / kMusicFadeSeconds);
}

}  // namespace game
