#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"
#include "tests/platform/audio/AudioRig.h"

using namespace audio_test;

namespace {

// The rendered left channel must equal the clip read from sample `offset` on, for `count` frames.
void ExpectClipAt(const std::vector<float>& left, const AudioClipRef& clip, std::size_t offset, std::size_t from,
                  std::size_t count) {
  for (std::size_t k = from; k < from + count; ++k)
    ASSERT_NEAR(left[k], At(clip, offset + k), 1e-5f) << "frame " << k;
}

}  // namespace

TEST(AudioMixer, PitchScalesTheFrequency) {
  struct Case {
    float pitch;
    int crossings;  // rising zero crossings of a 441 Hz clip in one second of output
  };
  for (const Case c : {Case{0.5f, 220}, Case{1.0f, 441}, Case{2.0f, 882}}) {
    AudioRig rig;
    AudioSource* s = rig.Add(Sine(441.0, 1.0, 0.5f));
    s->pitch = c.pitch;
    const std::vector<float> out = rig.Mix(kRate);
    EXPECT_NEAR(RisingZeroCrossings(Channel(out, 0)), c.crossings, 1) << "pitch " << c.pitch;
    EXPECT_NEAR(Peak(Channel(out, 0)), 0.5f, 0.01f) << "pitch " << c.pitch;
  }
}

TEST(AudioMixer, VolumeAndGroupDecibelsScaleTheAmplitude) {
  struct Case {
    const char* sourceGroup;
    float volume;
    const char* parameter;  // group whose volume is set, or null
    float db;
    float gain;  // expected output amplitude / clip amplitude
  };
  const Case cases[] = {
      {"SFX", 1.0f, nullptr, 0.0f, 1.0f},
      {"SFX", 0.5f, nullptr, 0.0f, 0.5f},
      {"SFX", 0.25f, nullptr, 0.0f, 0.25f},
      {"SFX", 1.0f, "SFX", -6.0f, 0.501f},
      {"Music", 1.0f, "Music", -6.0f, 0.501f},
      {"Music", 0.5f, "Master", -6.0f, 0.2506f},
      {"Music", 1.0f, "SFX", -80.0f, 1.0f},  // another group is untouched
      {"Music", 1.0f, "Music", -80.0f, 0.0f},
      {"SFX", 1.0f, "Master", -80.0f, 0.0f},
      {"SFX", 1.0f, "SFX", -200.0f, 0.0f},  // below the floor counts as silence
  };
  for (const Case& c : cases) {
    AudioRig rig;
    AudioSource* s = rig.Add(Sine(441.0, 1.0, 0.6f));
    s->mixerGroup = c.sourceGroup;
    s->volume = c.volume;
    if (c.parameter) {
      ASSERT_TRUE(rig.mixer.SetGroupVolumeDb(c.parameter, c.db));
    }
    const std::vector<float> out = rig.Mix(4410);
    const std::string what = std::string(c.sourceGroup) + " vol " + std::to_string(c.volume) + " " +
                             (c.parameter ? c.parameter : "-") + " " + std::to_string(c.db);
    EXPECT_NEAR(Peak(Channel(out, 0)), 0.6f * c.gain, 0.002f) << what;
    EXPECT_NEAR(Peak(Channel(out, 1)), 0.6f * c.gain, 0.002f) << what;
  }
  AudioMixer mixer;
  EXPECT_FALSE(mixer.SetGroupVolumeDb("Voices", -6.0f));
  EXPECT_TRUE(mixer.SetGroupVolumeDb("Music", -12.0f));
  EXPECT_FLOAT_EQ(mixer.GetGroupVolumeDb("Music"), -12.0f);
}

TEST(AudioMixer, GroupChangeAppliesToAPlayingVoice) {
  AudioRig rig;
  rig.Add(Sine(441.0, 1.0, 0.6f));
  rig.Mix(1024);
  rig.mixer.SetGroupVolumeDb("SFX", -80.0f);
  const std::vector<float> left = Channel(rig.Render(2048), 0);
  EXPECT_GT(std::fabs(left[10]) + std::fabs(left[30]), 0.0f);   // fades over the ramp, no step
  EXPECT_EQ(Peak(left, AudioMixer::kGainRampFrames), 0.0f);
}

TEST(AudioMixer, MuteSilencesWhileTheClipRunsOn) {
  AudioRig rig;
  const AudioClipRef clip = Sweep(1.0, 0.5f);
  AudioSource* s = rig.Add(clip);
  ExpectClipAt(Channel(rig.Mix(1024), 0), clip, 0, 0, 1024);
  s->mute = true;
  const std::vector<float> muted = Channel(rig.Mix(1024), 0);
  EXPECT_GT(std::fabs(muted[0]), 0.0f);  // fades out over the ramp rather than stopping dead
  EXPECT_EQ(Peak(muted, AudioMixer::kGainRampFrames), 0.0f);
  EXPECT_EQ(Peak(rig.Mix(1024)), 0.0f);
  s->mute = false;
  // The muted voice kept its place: after the ramp back up the clip is 3072 frames further on.
  ExpectClipAt(Channel(rig.Mix(1024), 0), clip, 3072, AudioMixer::kGainRampFrames, 1024 - AudioMixer::kGainRampFrames);

  AudioRig quiet;
  AudioSource* m = quiet.Add(clip, true, Vector3(0.0f), false);
  m->mute = true;
  m->Play();
  EXPECT_EQ(Peak(quiet.Mix(2048)), 0.0f);
}

TEST(AudioMixer, PauseHoldsThePlaceAndUnPauseResumesThere) {
  AudioRig rig;
  const AudioClipRef clip = Sweep(1.0, 0.5f);
  AudioSource* s = rig.Add(clip);
  ExpectClipAt(Channel(rig.Mix(1000), 0), clip, 0, 0, 1000);
  s->Pause();
  for (int frame = 0; frame < 10; ++frame) {
    rig.engine.RunFrames(1);
    EXPECT_EQ(Peak(rig.Mix(441)), 0.0f);
  }
  EXPECT_EQ(rig.mixer.voiceCount(), 1);
  s->UnPause();
  ExpectClipAt(Channel(rig.Mix(1000), 0), clip, 1000, 0, 1000);
}

TEST(AudioMixer, NonLoopingClipEndsAndLoopingClipGoesOn) {
  const AudioClipRef clip = Sweep(0.1, 0.5f);  // 4410 samples
  {
    AudioRig rig;
    AudioSource* s = rig.Add(clip, false);
    const std::vector<float> left = Channel(rig.Mix(8820), 0);
    ExpectClipAt(left, clip, 0, 0, 4400);
    EXPECT_EQ(Peak(left, 4410), 0.0f);
    // The source still reads as playing (no game time passed), but its voice has run out and
    // does not start again.
    ASSERT_TRUE(s->isPlaying());
    EXPECT_EQ(Peak(rig.Mix(4410)), 0.0f);
    EXPECT_EQ(rig.mixer.voiceCount(), 0);
  }
  // Looping, at pitches that read between samples: round the end and on into the next frames.
  for (const float pitch : {1.0f, 0.75f, 1.6f}) {
    AudioRig rig;
    AudioSource* s = rig.Add(clip, true);
    s->pitch = pitch;
    std::vector<float> left = Channel(rig.Mix(8820), 0);
    const std::vector<float> more = Channel(rig.Mix(8820), 0);
    left.insert(left.end(), more.begin(), more.end());
    for (std::size_t k = 0; k < left.size(); ++k)
      ASSERT_NEAR(left[k], Between(clip, static_cast<double>(k) * pitch), 1e-4f) << "pitch " << pitch << " frame " << k;
    EXPECT_EQ(rig.mixer.voiceCount(), 1);
  }
}

TEST(AudioMixer, PlayAgainRestartsFromTheStart) {
  AudioRig rig;
  const AudioClipRef clip = Sweep(1.0, 0.5f);
  AudioSource* s = rig.Add(clip);
  rig.Mix(3037);
  s->Play();
  ExpectClipAt(Channel(rig.Mix(1000), 0), clip, 0, 0, 1000);
  EXPECT_EQ(rig.mixer.voiceCount(), 1);
}

TEST(AudioMixer, VoiceStartsWhereTheSourceHasGotTo) {
  // A source that started before the mixer first saw it (a frame earlier, or before the mixer
  // existed) is heard from where its play state says it is, pitch included.
  for (const float pitch : {1.0f, 1.5f}) {
    AudioRig rig;
    const AudioClipRef clip = Sweep(1.0, 0.5f);
    AudioSource* s = rig.Add(clip);
    s->pitch = pitch;
    rig.engine.RunFrames(6);
    const double start = static_cast<double>(s->playbackTime()) * kRate;
    ASSERT_GT(start, 4000.0);
    const std::vector<float> left = Channel(rig.Mix(1000), 0);
    for (std::size_t k = 0; k < left.size(); ++k)
      ASSERT_NEAR(left[k], Between(clip, start + static_cast<double>(k) * pitch), 1e-4f) << "pitch " << pitch << " frame " << k;
  }
}

TEST(AudioMixer, VoiceEndsWithItsSource) {
  struct Case {
    const char* how;
    void (*end)(AudioSource&);
  };
  const Case cases[] = {
      {"Stop", [](AudioSource& s) { s.Stop(); }},
      {"object deactivated", [](AudioSource& s) { s.gameObject().SetActive(false); }},
      {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
      {"object destroyed", [](AudioSource& s) {
         s.scene().Destroy(&s.gameObject());
         s.engine().RunFrames(1);
       }},
  };
  for (const Case& c : cases) {
    AudioRig rig;
    AudioSource* s = rig.Add(Sine(441.0, 1.0, 0.5f));
    ASSERT_GT(Peak(rig.Mix(1024)), 0.4f) << c.how;
    c.end(*s);
    EXPECT_EQ(Peak(rig.Mix(1024)), 0.0f) << c.how;
    EXPECT_EQ(rig.mixer.voiceCount(), 0) << c.how;
  }
}

TEST(AudioMixer, OneShotsOverlapTheMainClip) {
  AudioRig rig;
  const AudioClipRef main = Sweep(1.0, 0.3f, "main");
  const AudioClipRef blip = Sine(1050.0, 0.05, 0.3f, "blip");  // 2205 samples
  AudioSource* s = rig.Add(main);
  rig.Mix(537);
  s->PlayOneShot(blip, 0.5f);
  const std::vector<float> left = Channel(rig.Mix(4410), 0);
  EXPECT_EQ(rig.mixer.voiceCount(), 2);
  // The main clip runs on undisturbed under the one-shot, which plays once at half volume.
  for (std::size_t k = 0; k < 4410; ++k) {
    const float expected = At(main, 537 + k) + (k < 2205 ? 0.5f * At(blip, k) : 0.0f);
    ASSERT_NEAR(left[k], expected, 1e-5f) << "frame " << k;
  }
  rig.Mix(64);
  EXPECT_EQ(rig.mixer.voiceCount(), 1);

  // Two one-shots in successive frames sound together.
  s->PlayOneShot(blip);
  rig.Mix(100);
  s->PlayOneShot(blip);
  rig.Mix(100);
  EXPECT_EQ(rig.mixer.voiceCount(), 3);
}

TEST(AudioMixer, PositionalSourcesPanAndFadeWithDistance) {
  // Peaks (left, right) of a positional sine heard by a listener at the origin facing +z.
  auto peaks = [](Vector3 at, float spatialBlend, float listenerYaw = 0.0f) {
    AudioRig rig;
    rig.listener.rotation = math::Euler(0.0f, listenerYaw, 0.0f);
    AudioSource* s = rig.Add(Sine(441.0, 1.0, 0.5f), true, at);
    s->spatialBlend = spatialBlend;
    const std::vector<float> out = rig.Mix(4410);
    return std::pair{Peak(Channel(out, 0)), Peak(Channel(out, 1))};
  };
  const auto [nearL, nearR] = peaks({2.0f, 0.0f, 0.0f}, 1.0f);
  EXPECT_GT(nearR, 0.05f);
  EXPECT_LT(nearL, 0.01f * nearR);  // hard right
  const auto [farL, farR] = peaks({6.0f, 0.0f, 0.0f}, 1.0f);
  EXPECT_LT(farR, 0.6f * nearR);
  EXPECT_LT(farL, 0.01f * farR);
  const auto [flatL, flatR] = peaks({2.0f, 0.0f, 0.0f}, 0.0f);
  EXPECT_NEAR(flatL, 0.5f, 1e-3f);  // 2D: centred and unattenuated
  EXPECT_NEAR(flatR, 0.5f, 1e-3f);
  const auto [halfL, halfR] = peaks({2.0f, 0.0f, 0.0f}, 0.5f);
  EXPECT_GT(halfR, halfL);
  EXPECT_GT(halfL, 0.2f);
  // Turned around, the same source is on the listener's left.
  const auto [backL, backR] = peaks({2.0f, 0.0f, 0.0f}, 1.0f, 180.0f);
  EXPECT_NEAR(backL, nearR, 1e-3f);
  EXPECT_LT(backR, 0.01f * backL);
  // Equal power: in front at the same distance, each side carries half the power.
  const auto [frontL, frontR] = peaks({0.0f, 0.0f, 2.0f}, 1.0f);
  EXPECT_NEAR(frontL, frontR, 1e-4f);
  EXPECT_NEAR(frontL * frontL + frontR * frontR, nearR * nearR, 1e-3f);
  // Past the maximum distance, nothing.
  const auto [goneL, goneR] = peaks({0.0f, 0.0f, 100.0f}, 1.0f);
  EXPECT_EQ(goneL + goneR, 0.0f);
}

TEST(AudioMixer, LoudMixIsSoftClippedIntoRange) {
  AudioRig rig;
  for (int i = 0; i < 8; ++i) rig.Add(Sine(441.0, 1.0, 0.9f));  // in phase: a sum of 7.2
  const std::vector<float> out = rig.Mix(4410);
  const float peak = Peak(out);
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.95f);
  // Quiet passages stay linear: the first samples of the sine are below the knee.
  EXPECT_NEAR(out[2], 8.0f * At(rig.scene().FindObjectOfType<AudioSource>()->clip, 1), 1e-5f);
}

TEST(AudioMixer, SynthesisedClipsPlayThroughTheMixer) {
  AudioRig rig;
  Synth synth;
  AudioSource* motor = rig.Add(synth.ClipByName("motor"), true, {0.5f, 0.0f, 1.0f});
  motor->pitch = 1.4f;
  motor->spatialBlend = 1.0f;
  AudioSource* music = rig.Add(synth.ClipByName("music_race"));
  music->mixerGroup = "Music";
  music->PlayOneShot(synth.ClipByName("impact"));
  for (int frame = 0; frame < 20; ++frame) {
    const std::vector<float> out = rig.Mix(2205);
    for (float v : out) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
    EXPECT_GT(Peak(out), 0.05f);
  }
}

TEST(AudioMixer, NamedClipsWithoutSamplesPlayTheResolversClip) {
  AudioRig rig;
  auto named = [](const char* name) { return std::make_shared<const AudioClip>(AudioClip{name, 1.0f, nullptr}); };
  AudioSource* tone = rig.Add(named("tone"));
  AudioSource* unknown = rig.Add(named("no_such_sound"));
  // Without a resolver a clip without samples is silent.
  EXPECT_EQ(Peak(rig.Mix(1024)), 0.0f);
  EXPECT_EQ(rig.mixer.voiceCount(), 0);

  const AudioClipRef sine = Sine(441.0, 1.0, 0.5f, "tone");
  int lookups = 0;
  rig.mixer.SetClipResolver([&](std::string_view name) -> AudioClipRef {
    ++lookups;
    return name == "tone" ? sine : nullptr;
  });
  tone->Stop();
  tone->Play();
  std::vector<float> out = rig.Mix(4410);
  EXPECT_EQ(rig.mixer.voiceCount(), 1) << "the unknown name stays silent";
  EXPECT_NEAR(Peak(Channel(out, 0)), 0.5f, 0.01f);
  EXPECT_NEAR(RisingZeroCrossings(Channel(out, 0)), 44, 1) << "the resolver's samples, at the source's pitch";
  EXPECT_GT(lookups, 0);
  // One-shots of named clips resolve the same way.
  unknown->Stop();
  tone->Stop();
  rig.Mix(256);
  unknown->PlayOneShot(named("tone"));
  out = rig.Mix(2048);
  EXPECT_EQ(rig.mixer.voiceCount(), 1);
  EXPECT_GT(Peak(out, 1024), 0.4f);
}
