#pragma once
// AudioMixer: the engine's sound output, mixing the scene's audio sources to stereo.
//
// Two threads meet here. The game thread calls Update once a frame with the sources (or the scene)
// and the listener's pose; it turns each source's play state into voices and writes a snapshot of
// them (clip, read position for new voices, volume, pitch, loop, mute, pause, spatial blend,
// group, world position) into a spare buffer. The sound device's thread calls Render, which mixes
// from the latest snapshot. Three snapshot buffers rotate (game writes one, one waits, the device
// reads one); a mutex is held only to swap two indices, and to hand back the ids of voices that
// ran out. Render never allocates, and never frees a clip: the snapshots hold the clips, and only
// the game thread ever drops a snapshot's contents.
//
// Voices. A source has at most one main voice. A new Play is seen as a change of the source's
// count of Play calls (playCount minus oneShotCount), which starts a new voice at the source's
// playbackTime; the voice then keeps its own read position, so sound runs on smoothly between
// frames whatever the frame rate. The voice ends when its clip runs out (non-looping), or is
// dropped when the source stops playing (Stop, destroyed, disabled, inactive). Each PlayOneShot
// starts a separate voice that plays its clip once, follows its source's volume (times the
// one-shot's volume scale), pitch, mute, position and group, and ignores Stop and Pause. Several
// one-shots of one source within one frame start one voice (the last clip). A paused main voice
// keeps its position and is silent; UnPause carries on from the same sample. A muted voice keeps
// running silently, like a muted source.
//
// Mixing, per voice and output frame: read the mono clip at the voice's position with linear
// interpolation and advance by pitch (clip rate / output rate, both 44.1 kHz), wrapping looping
// clips; scale by volume (0..1), the group's and the Master gain, and the spatial gains:
//   2D part (weight 1 - spatialBlend): the same signal in both channels, unpanned;
//   3D part (weight spatialBlend): equal-power pan from the listener's point of view (a source
//   straight to the right plays in the right channel only; centred gives cos 45 = 0.71 a side)
//   times distance rolloff 1 / (1 + d / refDistance), rescaled to fall to 0 at maxDistance
//   (defaults 1 m and 40 m: a toy car is 0.4 m long, a track a few tens of metres across).
// Gain changes (volume, mute, groups, movement) slide over kGainRampFrames samples so they
// never click; a voice starts at its gains at once. The mixed sum is soft-clipped: linear up to
// 0.75, then a tanh knee that approaches 1, so loud moments saturate instead of wrapping.
//
// Clips by name. Game content names its sounds without samples ("motor", "skid"), so headless
// runs never synthesise anything. With a clip resolver set (the game's Synth library, which
// builds each clip on first request), a source whose clip has no samples plays the resolver's
// clip of the same name; a name the resolver does not know stays silent.
//
// Groups: "Music" and "SFX" (a source's mixerGroup; any other name counts as SFX), both under
// "Master". Their volumes are decibel parameters, -80..+20 dB, -80 dB being silence.
//
// The device: Open starts SDL's audio (the driver SDL_AUDIODRIVER names, or SDL's default) with a
// 44.1 kHz stereo float device of 1024-frame buffers, whose callback calls Render. With no sound
// card it fails: Open returns false, logs one line saying the game runs silently, and the mixer
// stays silent (Update and Render do nothing but fill silence) until an Open succeeds. ALSA, under
// SDL, would print its own trail of error lines on standard error first; Open gives the library a
// quiet error handler, so that one log line is all a player without a sound card sees. Headless
// runs never call Open. Without a device, Render can be called directly to mix offline (tests,
// tools); while a device is open its thread is the only caller.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace platform {

class Log;
class Scene;

// Where the player hears from (usually the camera): world position and rotation.
struct AudioListenerPose {
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class AudioMixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kDeviceFrames = 1024;
  static constexpr int kMaxVoices = 128;
  static constexpr int kMaxOneShots = 64;
  static constexpr int kGainRampFrames = 256;  // about 6 ms
  static constexpr float kSilentDb = -80.0f;

  // Messages (a failed Open) go to `log` when given.
  explicit AudioMixer(Log* log = nullptr);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The sound device.
  bool Open();
  void Close();
  bool isOpen() const { return device_ != 0; }
  // True after a failed Open: the mixer is silent and its calls do nothing.
  bool disabled() const { return disabled_.load(std::memory_order_relaxed); }
  const std::string& lastError() const { return lastError_; }
  // Device callbacks run so far.
  std::uint64_t callbackCount() const { return callbacks_.load(std::memory_order_relaxed); }

  // Game thread, once a frame: the active, enabled sources of `scene`, or the given sources.
  void Update(const Scene& scene, const AudioListenerPose& listener);
  void Update(std::span<AudioSource* const> sources, const AudioListenerPose& listener);
  // Where clips without samples get theirs, looked up by name on the game thread (in Update).
  using ClipResolver = std::function<AudioClipRef(std::string_view name)>;
  void SetClipResolver(ClipResolver resolver) { clipResolver_ = std::move(resolver); }
  // Voices in the last snapshot.
  int voiceCount() const { return voiceCount_; }

  // Group volumes in decibels: "Master", "Music", "SFX". False for another name.
  bool SetGroupVolumeDb(std::string_view group, float db);
  float GetGroupVolumeDb(std::string_view group) const;
  // Distance rolloff of positional sources (metres); takes effect at the next Update.
  void SetDistanceModel(float refDistance, float maxDistance);

  // Mixes `frames` stereo frames (interleaved left, right) into `stereo`, overwriting it.
  void Render(float* stereo, int frames);
  // Loudest sample of the last Render, after clipping.
  float outputPeak() const { return peak_.load(std::memory_order_relaxed); }

 private:
  enum Group : std::uint8_t { kMaster = 0, kMusic = 1, kSfx = 2 };
  struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool paused = false;
    float spatialBlend = 0.0f;
    Group group = kSfx;
    Vector3 position{0.0f};
  };
  struct VoiceCommand {
    std::uint64_t id = 0;
    AudioClipRef clip;  // keeps the samples alive while any snapshot refers to them
    const float* samples = nullptr;
    std::uint32_t sampleCount = 0;
    double startPosition = 0.0;  // in samples; used when the voice is new
    VoiceParams params;
  };
  struct Snapshot {
    std::vector<VoiceCommand> voices;  // ascending id
    AudioListenerPose listener;
    float refDistance = 1.0f;
    float maxDistance = 40.0f;
  };
  // The device thread's side of a voice.
  struct Voice {
    std::uint64_t id = 0;
    double position = 0.0;
    float gainL = 0.0f, gainR = 0.0f;
    float targetL = 0.0f, targetR = 0.0f;
    float stepL = 0.0f, stepR = 0.0f;
    int rampLeft = 0;
    bool fresh = true;
    bool finished = false;
  };
  // The game thread's record of a source.
  struct Tracked {
    Ref<AudioSource> ref;
    std::uint64_t seenAt = 0;
    int playsSeen = -1;
    int oneShotsSeen = 0;
    std::uint64_t voiceId = 0;  // 0: no main voice
    bool finished = false;
    AudioClipRef clip;
    double startPosition = 0.0;
  };
  struct OneShot {
    std::uint64_t id = 0;
    const AudioSource* owner = nullptr;
    AudioClipRef clip;
    float volumeScale = 1.0f;
    VoiceParams params;
  };

  static void Callback(void* user, std::uint8_t* stream, int bytes);
  void Fail(std::string message);
  void TakeFinished();
  void Rematch(const Snapshot& snap);
  void TargetGains(const VoiceCommand& c, const Snapshot& snap, float& left, float& right) const;
  // The clip to play for `clip`: itself when it has samples, else the resolver's, else null.
  AudioClipRef Playable(const AudioClipRef& clip) const;
  static VoiceParams ParamsOf(const AudioSource& s);
  static Group GroupOf(const std::string& name);
  static int GroupIndex(std::string_view name);

  Log* log_;
  ClipResolver clipResolver_;
  std::uint32_t device_ = 0;
  std::atomic<bool> disabled_{false};
  std::string lastError_;
  std::atomic<std::uint64_t> callbacks_{0};
  std::atomic<float> peak_{0.0f};
  std::array<std::atomic<float>, 3> groupGain_;
  std::array<float, 3> groupDb_{};
  float refDistance_ = 1.0f;
  float maxDistance_ = 40.0f;

  // Game thread.
  std::unordered_map<const AudioSource*, Tracked> tracked_;
  std::vector<OneShot> oneShots_;
  std::vector<std::uint64_t> finishedScratch_;
  std::uint64_t nextVoiceId_ = 1;
  std::uint64_t updateSerial_ = 0;
  int voiceCount_ = 0;

  // Shared, under mutex_.
  std::mutex mutex_;
  std::array<Snapshot, 3> snapshots_;
  int back_ = 0, pending_ = 1, front_ = 2;
  bool pendingFresh_ = false;
  std::array<std::uint64_t, 2 * kMaxVoices> finishedIds_{};
  int finishedCount_ = 0;

  // Device thread.
  std::array<std::array<Voice, kMaxVoices>, 2> voices_{};
  int voiceSet_ = 0;
  int liveVoices_ = 0;
};

}  // namespace platform
