#include "progression/SoundManager.h"

namespace game {

// One shared instance, published in Awake, serves callers in other classes. Start leaves music
// that is already playing alone, and both Play and Click do nothing when their reference is empty.
platform::Ref<SoundManager> SoundManager::Instance;

void SoundManager::Awake() { Instance = this; }

void SoundManager::Start() {
  if (platform::AudioSource* music = menuMusic.get(); music && !music->isPlaying()) music->Play();
}

void SoundManager::Play(const platform::Ref<platform::AudioSource>& source) {
  if (platform::AudioSource* s = source.get()) s->Play();
}

void SoundManager::Click() {
  if (SoundManager* m = Instance.get()) Play(m->simpleClick);
}

}  // namespace game
