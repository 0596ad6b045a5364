/*
 * Checks the synthesised sound clips without any mixer or audio device. A table of expected
 * lengths drives the main test, which builds every listed clip by name and measures its range,
 * loudness and ends with the small helpers. The later tests compare repeated builds sample by
 * sample, then turn to a library object that keeps the clips it has built and can drop those
 * nobody else holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

using namespace platform;

namespace {

// One expected clip. The loops flag picks the test of its ends: a smooth join for a loop, silence
// for a one-shot.
struct ClipCase {
  const char* name;
  float seconds;
  bool loops;
};
// The lengths the game's content gives these clips.
const ClipCase kClips[] = {
    {"motor", 1.0f, true},          {"skid", 1.0f, true},        {"impact", 0.3f, false},
    {"countdown_beep", 0.25f, false}, {"countdown_go", 0.6f, false}, {"win", 2.0f, false},
    {"lose", 2.0f, false},          {"music_race", 12.8f, true}, {"ui_click", 0.05f, false},
    {"siren", 1.2f, true},          {"agent_theme", 4.0f, true}, {"kid_laugh", 1.5f, false},
    {"bull_snort", 0.8f, false},    {"horse_gallop", 1.0f, true}, {"tank_rumble", 1.0f, true},
    {"whoosh", 0.45f, false},       {"fire_crackle", 0.7f, false}, {"ice_crack", 0.6f, false},
    {"thunder_clap", 1.6f, false},
    {"pickup_chime", 0.5f, false},
    {"nitro_start", 1.2f, false},   {"nitro_loop", 1.0f, true},  {"horse_start", 1.0f, false},
    {"horse_loop", 1.0f, true},     {"bull_start", 1.2f, false}, {"bull_loop", 1.0f, true},
    {"johnwick", 2.0f, false},
    {"reward", 1.0f, false},        {"ui_purchase", 0.6f, false}, {"ui_upgrade", 0.7f, false},
    {"diamond_buy", 0.9f, false},   {"car_selected", 0.8f, false}, {"wheel_tick", 0.04f, false},
    {"wheel_stop", 0.9f, false},    {"music_hub", 16.0f, true},  {"results_win", 2.4f, false},
    {"results_lose", 2.0f, false},
};

// Sums in double because a long clip adds a great many small squares. An empty clip would divide
// zero by zero.
float Rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// How sharply the signal bends at sample i (its second difference), the neighbours taken round
// the loop.
float Bend(const std::vector<float>& s, std::size_t i) {
  // Adding n before taking 1 away keeps the unsigned index from wrapping: at i = 0 the neighbours
  // are s[1] and s[n - 1].
  const std::size_t n = s.size();
  return std::fabs(s[(i + 1) % n] - 2.0f * s[i] + s[(i + n - 1) % n]);
}

// The largest step and the sharpest bend of the clip near its ends (within 32 samples, the
// join itself left out).
float StepNearEnds(const std::vector<float>& s) {
  // With n samples, i = 1 compares s[1] with s[0] and s[n - 1] with s[n - 2]. At i = 32 it reads
  // down to s[n - 33], so a clip needs at least 33 samples.
  float m = 0.0f;
  for (std::size_t i = 1; i <= 32; ++i)
    m = std::max({m, std::fabs(s[i] - s[i - 1]), std::fabs(s[s.size() - i] - s[s.size() - 1 - i])});
  return m;
}
float BendNearEnds(const std::vector<float>& s) {
  // Indices 0 and n - 1 are skipped because their bends reach across the join, which is what this
  // figure is later compared with.
  float m = 0.0f;
  for (std::size_t i = 1; i <= 32; ++i) m = std::max({m, Bend(s, i), Bend(s, s.size() - 1 - i)});
  return m;
}

}  // namespace

TEST(Synth, EveryClipIsAudibleInRangeAndOfItsLength) {
  // A clip added to the synthesiser without a row in the table fails here instead of going
  // unmeasured.
  ASSERT_EQ(Synth::Names().size(), std::size(kClips));
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.name);
    const AudioClipRef clip = Synth::Build(c.name);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->samples);
    const std::vector<float>& s = *clip->samples;
    EXPECT_EQ(clip->name, c.name);
    // Rounds because a length such as 0.3f is not exact, and cutting the product off could lose a
    // sample.
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(c.seconds * Synth::kSampleRate)));
    EXPECT_NEAR(clip->length, c.seconds, 1e-6f);
    EXPECT_FLOAT_EQ(clip->length, static_cast<float>(s.size()) / Synth::kSampleRate);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v) && std::fabs(v) <= 1.0f; }));
    EXPECT_GT(Rms(s), 0.02f);
    if (c.loops) {
      // Seamless: going round the loop (last sample to first) steps and bends the signal no
      // more than the clip does just before and after the join.
      EXPECT_LE(std::fabs(s.front() - s.back()), 1.5f * StepNearEnds(s));
      // A join can match in value and still have a kink in slope, which the step check misses. The
      // two samples beside the join are the ones whose bend spans it.
      const float limit = 2.0f * BendNearEnds(s);
      EXPECT_LE(Bend(s, 0), limit);
      EXPECT_LE(Bend(s, s.size() - 1), limit);
    } else {
      // One-shots start and end on silence, with no click.
      EXPECT_LT(std::fabs(s.front()), 0.01f);
      EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
  }
}

TEST(Synth, SynthesisIsDeterministic) {
  for (const std::string& name : Synth::Names()) {
    // Built back to back and compared for exact equality, so random state carried from one build
    // into the next would show up.
    const AudioClipRef a = Synth::Build(name), b = Synth::Build(name);
    ASSERT_TRUE(a && b) << name;
    EXPECT_TRUE(*a->samples == *b->samples) << name;
  }
}

TEST(Synth, LibraryBuildsEachClipOnceAndKnowsOnlyItsNames) {
  Synth library;
  const AudioClipRef motor = library.ClipByName("motor");
  ASSERT_TRUE(motor);
  // Compares pointers, not samples: the library must hand out the same object again, and BuildAll
  // must not replace a clip it already has.
  EXPECT_EQ(library.ClipByName("motor"), motor);
  library.BuildAll();
  EXPECT_EQ(library.ClipByName("motor"), motor);
  EXPECT_NE(library.ClipByName("skid"), nullptr);
  EXPECT_EQ(library.ClipByName("horn"), nullptr);
  EXPECT_EQ(library.ClipByName(""), nullptr);
  EXPECT_EQ(Synth::Build("Motor"), nullptr);
}

TEST(SynthLibrary, ForgetsOnlyTheClipsNothingElseHolds) {
  platform::Synth synth;
  platform::AudioClipRef held = synth.ClipByName("music_hub");
  // Only the raw pointer is kept, so the test holds no reference to this clip and the library may
  // drop it. It must not be dereferenced after ForgetUnused.
  const platform::AudioClip* dropped = synth.ClipByName("ui_click").get();
  ASSERT_TRUE(held);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(synth.ClipByName("music_hub"), held) << "built once and kept";
  EXPECT_EQ(synth.ForgetUnused(), 1);
  EXPECT_EQ(synth.ClipByName("music_hub"), held) << "a clip in use stays";
  // The new address is not compared with the old one, since a fresh clip may land in the freed
  // memory.
  const platform::AudioClipRef again = synth.ClipByName("ui_click");
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->samples->empty()) << "a forgotten clip is built again when asked for";
}
