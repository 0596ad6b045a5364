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
  auto* handler = powers->AddComponent<game::NitrosHandler>();
  handler->mainBgSnd = music;
  // m/s added to the car's top speed while the nitro boosts: the toy cars top out near 3 m/s,
  // so half as much again is a rush that still leaves the corners makeable.
  handler->nitroExtraSpeed = 1.5f;

  // The powers' sounds: a start clip, then (for the held or timed powers) a loop under it.
  handler->nitrosStartSnd = Source(s, powers->transform(), "a_NitroStart", "nitro_start", 1.2f, 0.8f);
  handler->nitrosLoopSnd = Source(s, powers->transform(), "a_NitroLoop", "nitro_loop", 1.0f, 0.5f);
  handler->nitrosLoopSnd->loop = true;
  handler->horseStartSnd = Source(s, powers->transform(), "a_HorseStart", "horse_start", 1.0f, 0.8f);
  handler->horseLoopSnd = Source(s, powers->transform(), "a_HorseLoop", "horse_loop", 1.0f, 0.6f);
  handler->horseLoopSnd->loop = true;
  handler->bullStartSnd = Source(s, powers->transform(), "a_BullStart", "bull_start", 1.2f, 0.85f);
  handler->bullLoopSnd = Source(s, powers->transform(), "a_BullLoop", "bull_loop", 1.0f, 0.6f);
  handler->bullLoopSnd->loop = true;
  handler->johnwickSnd = Source(s, powers->transform(), "a_JohnWick", "johnwick", 2.0f, 0.8f);

  GameObject* menu = s.CreateObject("MainMenuController");
  auto* controller = menu->AddComponent<game::MainMenuController>();
  controller->winSound = Source(s, menu->transform(), "a_Win", "win", 2.0f, 0.9f);
  controller->loseSound = Source(s, menu->transform(), "a_Lose", "lose", 2.0f, 0.9f);
}

}  // namespace content
