/*
 * Mixes the game's audio sources into one stereo float stream that SDL pulls from its own thread.
 * On the game thread, Update turns the sources into a snapshot of voices sorted by id and swaps it
 * into the pending slot; Render swaps the pending slot to the front, matches its playing voices to
 * it and mixes them. Ids of voices that ran out travel back the same way for the next Update. The
 * mutex covers just these hand-overs: with three snapshots, each thread builds or reads its own
 * without holding the lock.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>
#include <alsa/error.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace platform {

namespace {

constexpr float kHalfPi = 1.57079632679489662f;

// 20 dB gives a gain of 10, -20 dB gives 0.1; at or below the silent level the gain is exactly 0,
// which Render's silent path tests for.
float DbToGain(float db) { return db <= AudioMixer::kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

// Linear up to the knee, then a tanh curve with the same slope at the knee that approaches 1.
float SoftClip(float x) {
  // An input of 1.0 lies one knee-width above the knee: 0.75 + 0.25 * tanh(1) is about 0.94.
  constexpr float kKnee = 0.75f;
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  return std::copysign(kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee)), x);
}

// 1 / (1 + d / ref), shifted and rescaled so that it is 1 at the listener and 0 at maxDistance.
float DistanceGain(float d, float ref, float maxDistance) {
  if (d >= maxDistance) return 0.0f;
  // With ref 1 and maxDistance 4, atMax is 0.2; a source at distance 1 has g = 0.5 and so gets 0.3
  // / 0.8 = 0.375.
  const float atMax = 1.0f / (1.0f + maxDistance / ref);
  const float g = 1.0f / (1.0f + d / ref);
  return (g - atMax) / (1.0f - atMax);
}

// ALSA prints every step of a failed device look-up on standard error ("ALSA lib confmisc.c:855:
// (parse_card) cannot find card '0'" and half a dozen more on a machine without a sound card).
// SDL's error says the same in one line, which Open logs; the library's own lines are dropped.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AudioMixer::AudioMixer(Log* log) : log_(log) {
  for (auto& g : groupGain_) g.store(1.0f);
  for (Snapshot& s : snapshots_) s.voices.reserve(kMaxVoices);
  // Room for every id the device can report, so the copy in TakeFinished does not allocate while
  // it holds the lock.
  finishedScratch_.reserve(finishedIds_.size());
}

// The device callback holds a pointer to this mixer, so the device must be closed before the
// members go away.
AudioMixer::~AudioMixer() { Close(); }

// ---------------------------------------------------------------------------------------------
// Device.

void AudioMixer::Fail(std::string message) {
  lastError_ = std::move(message);
  // From here on Update returns at once and Render gives silence, until a later Open succeeds.
  disabled_.store(true);
  if (log_) log_->Warn(lastError_);
}

bool AudioMixer::Open() {
  if (device_ != 0) return true;
  // Set before SDL starts its audio drivers, since that is when ALSA may begin to print.
  snd_lib_error_set_handler(&QuietAlsa);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Fail(std::string("audio: no sound driver (") + SDL_GetError() + "); the game runs silently");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware wants, so Render always sees
  // 44.1 kHz stereo float.
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    // Copied before the shutdown calls below, which may change SDL's error text.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // An empty mask means that no other SDL subsystem is running, so SDL as a whole can be shut
    // down.
    if (SDL_WasInit(0) == 0) SDL_Quit();
    Fail("audio: no sound device could be opened (" + why + "); the game runs silently");
    return false;
  }
  device_ = dev;
  disabled_.store(false);
  lastError_.clear();
  if (log_) {
    const char* driver = SDL_GetCurrentAudioDriver();
    log_->Info(std::string("audio: ") + (driver ? driver : "?") + " device open, " + std::to_string(have.freq) +
               " Hz, " + std::to_string(have.samples) + "-frame buffer");
  }
  // SDL opens a device paused; the callback starts to run with this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

void AudioMixer::Callback(void* user, std::uint8_t* stream, int bytes) {
  auto* self = static_cast<AudioMixer*>(user);
  // A frame is two floats, 8 bytes: a 4096-byte buffer holds 512 frames.
  self->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
  self->callbacks_.fetch_add(1, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------
// Groups.

int AudioMixer::GroupIndex(std::string_view name) {
  if (name == "Master") return kMaster;
  if (name == "Music") return kMusic;
  if (name == "SFX") return kSfx;
  return -1;
}

// Any name but "Music" lands in SFX, even "Master": TargetGains multiplies the master gain in for
// each voice, so it is not a group of its own here.
AudioMixer::Group AudioMixer::GroupOf(const std::string& name) { return name == "Music" ? kMusic : kSfx; }

bool AudioMixer::SetGroupVolumeDb(std::string_view group, float db) {
  const int i = GroupIndex(group);
  if (i < 0) return false;
  if (!(db >= kSilentDb)) db = kSilentDb;  // NaN too
  db = std::min(db, 20.0f);
  groupDb_[static_cast<std::size_t>(i)] = db;
  // Atomic because Render reads the gains without taking the mutex; a change is heard without
  // waiting for the next snapshot.
  groupGain_[static_cast<std::size_t>(i)].store(DbToGain(db), std::memory_order_relaxed);
  return true;
}

float AudioMixer::GetGroupVolumeDb(std::string_view group) const {
  const int i = GroupIndex(group);
  return i < 0 ? kSilentDb : groupDb_[static_cast<std::size_t>(i)];
}

void AudioMixer::SetDistanceModel(float refDistance, float maxDistance) {
  // The floor keeps DistanceGain from dividing by zero, and maxDistance >= refDistance keeps atMax
  // at 0.5 or less, so its divisor 1 - atMax is at least 0.5.
  refDistance_ = std::max(refDistance, 0.01f);
  maxDistance_ = std::max(maxDistance, refDistance_);
}

// ---------------------------------------------------------------------------------------------
// Game thread.

AudioMixer::VoiceParams AudioMixer::ParamsOf(const AudioSource& s) {
  // Everything the device thread needs is copied out here, so that it does not touch the
  // AudioSource itself.
  VoiceParams p;
  p.volume = std::clamp(s.volume, 0.0f, 1.0f);
  p.pitch = std::clamp(s.pitch, 0.0f, 8.0f);
  p.loop = s.loop;
  p.mute = s.mute;
  p.paused = s.isPaused();
  p.spatialBlend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  p.group = GroupOf(s.mixerGroup);
  p.position = s.transform().position();
  return p;
}

void AudioMixer::TakeFinished() {
  finishedScratch_.clear();
  std::lock_guard lock(mutex_);
  finishedScratch_.insert(finishedScratch_.end(), finishedIds_.begin(), finishedIds_.begin() + finishedCount_);
  finishedCount_ = 0;
}

void AudioMixer::Update(const Scene& scene, const AudioListenerPose& listener) {
  if (disabled()) return;
  std::vector<AudioSource*> sources = scene.FindObjectsOfType<AudioSource>();
  // A source left out of the list is forgotten below, so disabling one ends its main voice.
  std::erase_if(sources, [](AudioSource* s) { return !s->isActiveAndEnabled(); });
  Update(std::span<AudioSource* const>(sources), listener);
}

void AudioMixer::Update(std::span<AudioSource* const> sources, const AudioListenerPose& listener) {
  if (disabled()) return;
  TakeFinished();
  auto ranOut = [this](std::uint64_t id) {
    return std::find(finishedScratch_.begin(), finishedScratch_.end(), id) != finishedScratch_.end();
  };
  const std::uint64_t serial = ++updateSerial_;
  Snapshot& snap = snapshots_[static_cast<std::size_t>(back_)];
  snap.voices.clear();  // drops the clips of a snapshot the device no longer reads
  snap.listener = listener;
  snap.refDistance = refDistance_;
  snap.maxDistance = maxDistance_;

  auto command = [](std::uint64_t id, const AudioClipRef& clip, double start, const VoiceParams& p) {
    VoiceCommand c;
    c.id = id;
    // The command keeps the clip along with the raw sample pointer, so the samples outlive the
    // source for as long as the snapshot is in use.
    c.clip = clip;
    c.samples = clip->samples->data();
    c.sampleCount = static_cast<std::uint32_t>(clip->samples->size());
    c.startPosition = start;
    c.params = p;
    return c;
  };

  for (AudioSource* s : sources) {
    if (!s) continue;
    auto [it, isNew] = tracked_.try_emplace(s);
    Tracked& t = it->second;
    if (!isNew && t.ref.get() != s) {  // a new source where a destroyed one used to live
      t = Tracked{};
      isNew = true;
    }
    if (isNew) t.ref = Ref<AudioSource>(s);
    t.seenAt = serial;
    const VoiceParams params = ParamsOf(*s);

    // The main voice.
    const int oneShots = s->oneShotCount();
    // The play count includes one-shots: 5 plays of which 2 were one-shots make 3 starts of the
    // main voice.
    const int plays = s->playCount() - oneShots;
    const AudioClipRef clip = Playable(s->clip);
    const bool active = clip && (s->isPlaying() || s->isPaused());
    // A changed count means a new start, even of the same clip. It gets a new id, which makes
    // Rematch begin a new voice instead of carrying on the old one.
    if (plays != t.playsSeen) {
      t.playsSeen = plays;
      t.voiceId = 0;
      t.clip.reset();
      if (active) {
        const double n = static_cast<double>(clip->samples->size());
        // Playback may already be under way. At 2.5 s the start is sample 110250; in a clip of
        // 88200 samples a loop joins at 22050, while a clip that does not loop is over and gets no
        // voice.
        double start = static_cast<double>(s->playbackTime()) * kSampleRate;
        if (s->loop) start = std::fmod(start, n);
        if (start < n) {
          t.voiceId = nextVoiceId_++;
          t.clip = clip;
          t.startPosition = std::max(0.0, start);
          t.finished = false;
        }
      }
    } else if (!active) {
      t.voiceId = 0;
      t.clip.reset();
    }
    // Remembered, because an id is reported just once. If the voice were sent again after being
    // dropped, Rematch would take it for a new one and replay it.
    if (t.voiceId != 0 && ranOut(t.voiceId)) t.finished = true;
    if (t.voiceId != 0 && !t.finished && snap.voices.size() < kMaxVoices)
      snap.voices.push_back(command(t.voiceId, t.clip, t.startPosition, params));

    // One-shots.
    if (oneShots != t.oneShotsSeen) {
      // A count that went down starts nothing; it is merely taken as the new base.
      if (oneShots > t.oneShotsSeen)
        if (AudioClipRef shot = Playable(s->lastOneShot())) {
          // At the limit the oldest one-shot gives way to the new one.
          if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
          oneShots_.push_back({nextVoiceId_++, s, std::move(shot), s->lastOneShotVolume(), params});
        }
      t.oneShotsSeen = oneShots;
    }
  }

  // Forget sources that were not in this frame's list; their main voices end with them.
  std::erase_if(tracked_, [serial](const auto& kv) { return kv.second.seenAt != serial; });

  std::erase_if(oneShots_, [&](const OneShot& o) { return ranOut(o.id); });
  for (OneShot& o : oneShots_) {
    if (o.owner) {
      // The owner is a plain pointer that may dangle, so it is compared with the tracked sources
      // before it is read. This has to come after the forgetting step above.
      auto it = tracked_.find(o.owner);
      if (it != tracked_.end() && it->second.ref.get() == o.owner)
        o.params = ParamsOf(*o.owner);
      else
        o.owner = nullptr;  // the source is gone: play on where it was
    }
    // A one-shot follows its source's volume, pitch, mute and position, but plays through once,
    // even if the source loops or is paused.
    VoiceParams p = o.params;
    p.volume = std::clamp(p.volume * o.volumeScale, 0.0f, 1.0f);
    p.loop = false;
    p.paused = false;
    if (snap.voices.size() < kMaxVoices) snap.voices.push_back(command(o.id, o.clip, 0.0, p));
  }

  // Rematch walks both lists in step and relies on ascending ids; one-shots were appended after
  // the main voices, so the order is mixed until here.
  std::sort(snap.voices.begin(), snap.voices.end(), [](const VoiceCommand& a, const VoiceCommand& b) { return a.id < b.id; });
  voiceCount_ = static_cast<int>(snap.voices.size());
  std::lock_guard lock(mutex_);
  // If the device has not yet taken the previous snapshot, this one replaces it and the old one
  // becomes the next to be rebuilt.
  std::swap(back_, pending_);
  pendingFresh_ = true;
}

AudioClipRef AudioMixer::Playable(const AudioClipRef& clip) const {
  auto hasSamples = [](const AudioClipRef& c) { return c && c->samples && !c->samples->empty(); };
  if (!clip) return nullptr;
  // A clip without samples of its own is looked up by name through the resolver; the result is
  // null unless it has samples, which lets the callers read the data unchecked.
  if (hasSamples(clip)) return clip;
  if (!clipResolver_) return nullptr;
  AudioClipRef named = clipResolver_(clip->name);
  return hasSamples(named) ? named : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Device thread.

void AudioMixer::Rematch(const Snapshot& snap) {
  // Both lists are in ascending id order: carry over the voices that are still wanted, start the
  // new ones, drop the rest.
  const auto& old = voices_[static_cast<std::size_t>(voiceSet_)];
  auto& next = voices_[static_cast<std::size_t>(1 - voiceSet_)];
  int j = 0, count = 0;
  // With old ids 3, 5, 9 and wanted ids 5, 9, 12, voice 3 is dropped, 5 and 9 keep their position
  // and gain, and 12 starts anew.
  for (const VoiceCommand& c : snap.voices) {
    while (j < liveVoices_ && old[static_cast<std::size_t>(j)].id < c.id) ++j;
    Voice& v = next[static_cast<std::size_t>(count++)];
    if (j < liveVoices_ && old[static_cast<std::size_t>(j)].id == c.id) {
      v = old[static_cast<std::size_t>(j)];
    } else {
      v = Voice{};
      v.id = c.id;
      // Keeps the first read inside the clip; Playable has ruled out empty clips, so the upper
      // bound is not negative.
      v.position = std::clamp(c.startPosition, 0.0, static_cast<double>(c.sampleCount) - 1.0);
    }
  }
  voiceSet_ = 1 - voiceSet_;
  liveVoices_ = count;
}

void AudioMixer::TargetGains(const VoiceCommand& c, const Snapshot& snap, float& left, float& right) const {
  const VoiceParams& p = c.params;
  const float level = p.mute ? 0.0f
                             : p.volume * groupGain_[kMaster].load(std::memory_order_relaxed) *
                                   groupGain_[p.group].load(std::memory_order_relaxed);
  // The non-spatial share goes to both sides at full level; the spatial share is panned and faded
  // by distance, then added.
  float l = 1.0f - p.spatialBlend, r = l;
  if (p.spatialBlend > 0.0f) {
    const Vector3 toSource = p.position - snap.listener.position;
    const float d = glm::length(toSource);
    float pan = 0.0f;
    // The offset is turned into the listener's own axes, where x runs from left to right. A source
    // at the listener's position has no direction and stays centred.
    if (d > 1e-4f) pan = std::clamp((glm::inverse(snap.listener.rotation) * toSource).x / d, -1.0f, 1.0f);
    // Equal-power panning: pan 0 gives 45 degrees and about 0.707 on each side, pan 1 gives 90
    // degrees and sound on the right alone.
    const float angle = (pan + 1.0f) * 0.5f * kHalfPi;
    const float fall = DistanceGain(d, snap.refDistance, snap.maxDistance);
    l += p.spatialBlend * fall * std::cos(angle);
    r += p.spatialBlend * fall * std::sin(angle);
  }
  left = level * l;
  right = level * r;
}

void AudioMixer::Render(float* stereo, int frames) {
  if (!stereo || frames <= 0) return;
  // Voices add to the buffer, so it must start at zero; this is also the silence a disabled mixer
  // returns.
  std::fill(stereo, stereo + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
  if (disabled()) {
    peak_.store(0.0f, std::memory_order_relaxed);
    return;
  }
  bool fresh = false;
  {
    std::lock_guard lock(mutex_);
    if (pendingFresh_) {
      std::swap(front_, pending_);
      pendingFresh_ = false;
      fresh = true;
    }
  }
  const Snapshot& snap = snapshots_[static_cast<std::size_t>(front_)];
  // Without a new snapshot the voices still line up with the old one. The loop below depends on
  // this: voice vi belongs to command vi.
  if (fresh) Rematch(snap);

  std::array<std::uint64_t, kMaxVoices> ended{};
  int endedCount = 0;
  auto& voices = voices_[static_cast<std::size_t>(voiceSet_)];
  for (int vi = 0; vi < liveVoices_; ++vi) {
    Voice& v = voices[static_cast<std::size_t>(vi)];
    const VoiceCommand& c = snap.voices[static_cast<std::size_t>(vi)];
    // A paused voice keeps its position and gains, so it resumes where it stopped.
    if (v.finished || c.params.paused) continue;

    float tl = 0.0f, tr = 0.0f;
    TargetGains(c, snap, tl, tr);
    // A new voice starts directly at its gain, so the attack of the sound is not faded in.
    if (v.fresh) {
      v.gainL = v.targetL = tl;
      v.gainR = v.targetR = tr;
      v.rampLeft = 0;
      v.fresh = false;
    } else if (tl != v.targetL || tr != v.targetR) {
      v.targetL = tl;
      v.targetR = tr;
      // The ramp starts from the current gain, even in the middle of an earlier ramp, so a volume
      // change makes no jump and no click.
      v.stepL = (tl - v.gainL) / kGainRampFrames;
      v.stepR = (tr - v.gainR) / kGainRampFrames;
      v.rampLeft = kGainRampFrames;
    }

    const float* x = c.samples;
    const std::uint32_t n = c.sampleCount;
    const double size = static_cast<double>(n);
    const double rate = static_cast<double>(c.params.pitch);
    const bool loop = c.params.loop;
    if (rate <= 0.0) continue;  // pitch 0 holds the voice where it is
    double pos = v.position;

    // A ramp down to zero must finish first. The position moves on so that a voice that becomes
    // audible again is where it would have been.
    if (v.rampLeft == 0 && v.gainL == 0.0f && v.gainR == 0.0f) {
      // Silent (muted or out of range): only the read position moves.
      pos += rate * frames;
      if (pos >= size) {
        if (loop)
          pos = std::fmod(pos, size);
        else
          v.finished = true;
      }
      v.position = pos;
      if (v.finished) ended[static_cast<std::size_t>(endedCount++)] = v.id;
      continue;
    }

    float* out = stereo;
    for (int k = 0; k < frames; ++k, out += 2) {
      if (v.rampLeft > 0) {
        v.gainL += v.stepL;
        v.gainR += v.stepR;
        if (--v.rampLeft == 0) {
          // Sets the exact target, since the added steps leave a rounding error that would keep a
          // muted voice out of the silent path.
          v.gainL = v.targetL;
          v.gainR = v.targetR;
        }
      }
      // Linear interpolation: position 10.25 gives three quarters of sample 10 and one quarter of
      // sample 11. After the last sample a loop blends into the first, other clips into silence.
      const std::uint32_t i = static_cast<std::uint32_t>(pos);
      const float f = static_cast<float>(pos - i);
      const float a = x[i];
      const float b = i + 1 < n ? x[i + 1] : (loop ? x[0] : 0.0f);
      const float s = a + (b - a) * f;
      out[0] += s * v.gainL;
      out[1] += s * v.gainR;
      pos += rate;
      if (pos >= size) {
        if (loop) {
          // Keeps the overshoot, so the loop has no timing error: 1000.5 in a clip of 1000 samples
          // continues at 0.5.
          pos = std::fmod(pos, size);
        } else {
          v.finished = true;
          break;
        }
      }
    }
    v.position = pos;
    // The flag stays set and later calls skip the voice, so its id is reported once.
    if (v.finished) ended[static_cast<std::size_t>(endedCount++)] = v.id;
  }

  float peak = 0.0f;
  for (std::ptrdiff_t i = 0; i < 2 * static_cast<std::ptrdiff_t>(frames); ++i) {
    float s = stereo[i];
    // One bad sample becomes silence instead of reaching the device or the peak.
    if (!std::isfinite(s)) s = 0.0f;
    s = SoftClip(s);
    stereo[i] = s;
    peak = std::max(peak, std::fabs(s));
  }
  peak_.store(peak, std::memory_order_relaxed);

  if (endedCount > 0) {
    // The ids are gathered first and handed over under one short lock, so that the game thread
    // does not wait for the mixing.
    std::lock_guard lock(mutex_);
    for (int i = 0; i < endedCount && finishedCount_ < static_cast<int>(finishedIds_.size()); ++i)
      finishedIds_[static_cast<std::size_t>(finishedCount_++)] = ended[static_cast<std::size_t>(i)];
  }
}

}  // namespace platform
