#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "tests/platform/audio/AudioRig.h"

using namespace audio_test;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class DriverOverride {
 public:
  explicit DriverOverride(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~DriverOverride() {
    if (old_)
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> old_;
};

}  // namespace

TEST(AudioDevice, DummyDriverOpensAndRunsTheMixerInItsCallback) {
  DriverOverride driver("dummy");
  Log log;
  log.SetQuiet(true);
  AudioRig rig;
  AudioMixer mixer(&log);
  ASSERT_TRUE(mixer.Open()) << mixer.lastError();
  EXPECT_TRUE(mixer.isOpen());
  EXPECT_FALSE(mixer.disabled());
  EXPECT_TRUE(mixer.Open());  // already open: stays open

  AudioSource* s = rig.Add(Sine(441.0, 1.0, 0.5f));
  // Frames go on while the device's thread mixes the snapshots: wait (up to a generous bound)
  // until sound has come out, handing over a new snapshot every few milliseconds meanwhile.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int frame = 0;
  do {
    s->PlayOneShot(s->clip, 0.0f);  // voices come and go too
    mixer.Update(rig.scene(), rig.listener);
    ++frame;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  } while ((mixer.callbackCount() < 3 || mixer.outputPeak() < 0.4f || frame < 20) &&
           std::chrono::steady_clock::now() < giveUp);
  EXPECT_GE(mixer.callbackCount(), 3u);
  EXPECT_NEAR(mixer.outputPeak(), 0.5f, 0.01f);

  mixer.Close();
  EXPECT_FALSE(mixer.isOpen());
  mixer.Close();  // twice is harmless
  ASSERT_TRUE(mixer.Open()) << mixer.lastError();  // and it opens again
}

TEST(AudioDevice, MissingDriverFailsCleanlyAndLeavesTheMixerSilent) {
  DriverOverride driver("no_such_sound_driver");
  Log log;
  log.SetQuiet(true);
  AudioRig rig;
  AudioMixer mixer(&log);
  EXPECT_FALSE(mixer.Open());
  EXPECT_FALSE(mixer.isOpen());
  EXPECT_TRUE(mixer.disabled());
  EXPECT_NE(mixer.lastError().find("silently"), std::string::npos) << mixer.lastError();
  EXPECT_TRUE(log.Contains("audio:"));

  rig.Add(Sine(441.0, 1.0, 0.5f));
  mixer.Update(rig.scene(), rig.listener);
  std::vector<float> out(2048, 1.0f);
  mixer.Render(out.data(), 1024);
  EXPECT_EQ(Peak(out), 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 0);
  EXPECT_FALSE(mixer.Open());
  mixer.Close();
}
