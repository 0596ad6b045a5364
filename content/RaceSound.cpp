#include "content/RaceSound.h"

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "powers/NitrosHandler.h"
#include "progression/MainMenuController.h"

using namespace platform;

namespace content {

namespace {

AudioSource* Source(Scene& s, Transform& parent, const std::string& name, const char* clip, float length, float volume) {
  auto* a = s.CreateObject(name, &parent)->AddComponent<AudioSource>();
  a->clip = std::make_shared<const AudioClip>(AudioClip{clip, length, nullptr});
  a->volume = volume;
  a->spatialBlend = 0.0f;  // heard the same wherever the camera is
  return a;
}

}  // namespace

void BuildRaceSound(Scene& s) {
  GameObject* powers = s.CreateObject("NitrosHandler");
  auto* music = Source(s, powers->transform(), "a_RaceMusic", "music_race", 12.8f, 0.45f);  // under the motors
  music->loop = true;
  music->mixerGroup = "Music";
  music->Play();
  powers->AddComponent<game::NitrosHandler>()->mainBgSnd = music;

  GameObject* menu = s.CreateObject("MainMenuController");
  auto* controller = menu->AddComponent<game::MainMenuController>();
  controller->winSound = Source(s, menu->transform(), "a_Win", "win", 2.0f, 0.9f);
  controller->loseSound = Source(s, menu->transform(), "a_Lose", "lose", 2.0f, 0.9f);
}

}  // namespace content
