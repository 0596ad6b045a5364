#pragma once
// A tiny sound stage for the mixer tests: a headless engine with an empty scene, a mixer used
// offline (no device), hand-made clips, and helpers that read the rendered stereo output.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace audio_test {

using namespace platform;

constexpr int kRate = 44100;

// A mono sine clip; `hz` that divides 44100 gives whole-sample periods.
inline AudioClipRef Sine(double hz, double seconds, float amplitude, std::string name = "sine") {
  const int n = static_cast<int>(std::lround(seconds * kRate));
  std::vector<float> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    s[static_cast<std::size_t>(i)] = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * i / kRate));
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = static_cast<float>(n) / kRate;
  clip->samples = std::make_shared<const std::vector<float>>(std::move(s));
  return clip;
}

// A mono sweep from 200 Hz up to 2 kHz, starting at its crest: no two stretches of it look
// alike, so the output shows exactly where in the clip a voice is reading.
inline AudioClipRef Sweep(double seconds, float amplitude, std::string name = "sweep") {
  const int n = static_cast<int>(std::lround(seconds * kRate));
  std::vector<float> s(static_cast<std::size_t>(n));
  double phase = 0.25;
  for (int i = 0; i < n; ++i) {
    s[static_cast<std::size_t>(i)] = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * phase));
    phase += (200.0 + 1800.0 * i / n) / kRate;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = static_cast<float>(n) / kRate;
  clip->samples = std::make_shared<const std::vector<float>>(std::move(s));
  return clip;
}

inline float At(const AudioClipRef& clip, std::size_t i) { return (*clip->samples)[i % clip->samples->size()]; }

// The looping clip read at a fractional position, between neighbouring samples.
inline float Between(const AudioClipRef& clip, double position) {
  const std::size_t n = clip->samples->size();
  position = std::fmod(position, static_cast<double>(n));
  const std::size_t i = static_cast<std::size_t>(position);
  const float f = static_cast<float>(position - static_cast<double>(i));
  return At(clip, i) + (At(clip, i + 1) - At(clip, i)) * f;
}

// One channel (0 left, 1 right) of interleaved stereo.
inline std::vector<float> Channel(const std::vector<float>& stereo, int ch) {
  std::vector<float> out;
  for (std::size_t i = static_cast<std::size_t>(ch); i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

inline float Peak(const std::vector<float>& s, std::size_t from = 0) {
  float m = 0.0f;
  for (std::size_t i = from; i < s.size(); ++i) m = std::max(m, std::fabs(s[i]));
  return m;
}

inline int RisingZeroCrossings(const std::vector<float>& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
  return n;
}

struct AudioRig {
  Engine engine{EngineConfig{7, true}};
  AudioMixer mixer;
  AudioListenerPose listener;

  AudioRig() {
    engine.RegisterScene("stage", [](Scene&) {});
    engine.LoadScene("stage");
  }
  Scene& scene() { return *engine.activeScene(); }

  // A source on a new object at `position`, playing `clip` (not yet playing when play is false).
  AudioSource* Add(const AudioClipRef& clip, bool loop = true, Vector3 position = Vector3(0.0f), bool play = true) {
    GameObject* o = scene().CreateObject("Speaker" + std::to_string(count_++));
    o->transform().SetPosition(position);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = loop;
    if (play) s->Play();
    return s;
  }

  // Hands the frame's state to the mixer and renders `frames` stereo frames.
  std::vector<float> Mix(int frames) {
    mixer.Update(scene(), listener);
    return Render(frames);
  }
  std::vector<float> Render(int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames), 99.0f);
    mixer.Render(out.data(), frames);
    return out;
  }

 private:
  int count_ = 0;
};

}  // namespace audio_test
