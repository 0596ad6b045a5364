#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/random/Random.h"

namespace platform {

namespace {

constexpr int kRate = Synth::kSampleRate;
constexpr double kTwoPi = 6.283185307179586476925;

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

AudioClipRef MakeClip(std::string_view name, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->length = static_cast<float>(static_cast<double>(samples.size()) / kRate);
  clip->samples = std::make_shared<const std::vector<float>>(std::move(samples));
  return clip;
}

// Scales the clip so that its loudest sample is `peak`.
void Normalize(std::vector<float>& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0.0f) return;
  const float k = peak / m;
  for (float& v : s) v *= k;
}

// Short linear fades at both ends of a one-shot clip, so it starts and ends on silence.
void FadeEnds(std::vector<float>& s, double inSeconds, double outSeconds) {
  const int n = static_cast<int>(s.size());
  const int in = std::min(n, Frames(inSeconds));
  const int out = std::min(n, Frames(outSeconds));
  for (int i = 0; i < in; ++i) s[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
  for (int i = 0; i < out; ++i) s[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(out);
}

// White noise in [-1, 1] from the recipe's own seeded generator.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : rng_(seed) {}
  float Next() { return rng_.Value() * 2.0f - 1.0f; }

 private:
  Random rng_;
};

// Second-order filter (the usual audio-cookbook biquads), transposed direct form II.
class Biquad {
 public:
  static Biquad BandPass(double hz, double q) {
    const double w = kTwoPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    return Biquad(a, 0.0, -a, 1.0 + a, -2.0 * c, 1.0 - a);
  }
  static Biquad HighPass(double hz, double q) {
    const double w = kTwoPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    return Biquad((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + a, -2.0 * c, 1.0 - a);
  }
  static Biquad LowPass(double hz, double q) {
    const double w = kTwoPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    return Biquad((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + a, -2.0 * c, 1.0 - a);
  }
  // Takes another filter's coefficients and keeps this one's state, so a sweep does not click.
  void Retune(const Biquad& other) {
    b0_ = other.b0_;
    b1_ = other.b1_;
    b2_ = other.b2_;
    a1_ = other.a1_;
    a2_ = other.a2_;
  }
  float Run(float x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
  }

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double b0_, b1_, b2_, a1_, a2_;
  double z1_ = 0.0, z2_ = 0.0;
};

// PolyBLEP correction that removes most of the aliasing of a hard edge at phase 0.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

enum class Wave { Sine, Triangle, Pulse25, Pulse50 };

// One sample of `wave` at `phase` (cycles, in [0, 1)); `dt` is the phase step per sample.
double Oscillator(Wave wave, double phase, double dt) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 4.0 * std::fabs(phase - 0.5) - 1.0;
    case Wave::Pulse25:
    case Wave::Pulse50: {
      const double duty = wave == Wave::Pulse25 ? 0.25 : 0.5;
      double v = phase < duty ? 1.0 : -1.0;
      v += PolyBlep(phase, dt);
      double fall = phase - duty;
      if (fall < 0.0) fall += 1.0;
      v -= PolyBlep(fall, dt);
      return v - (2.0 * duty - 1.0);  // no DC
    }
  }
  return 0.0;
}

// A note: a tone with an attack, a decay to a sustain level, and a release after its duration.
struct Note {
  double start = 0.0;  // seconds
  double length = 0.1; // seconds until release
  double pitch = 69.0; // MIDI note number
  double amp = 0.2;
  Wave wave = Wave::Pulse25;
  double glide = 0.0;        // semitones travelled over the note
  double vibrato = 0.0;      // semitones of vibrato depth
  double sustain = 0.7;      // level reached after the decay
  double decay = 0.06;       // seconds of the decay's time constant
  double release = 0.02;     // seconds
};

// Adds a note to `buf`; with `wrap`, samples past the end continue at the start (loops).
void AddNote(std::vector<float>& buf, const Note& n, bool wrap) {
  const int size = static_cast<int>(buf.size());
  const int start = Frames(n.start);
  const int hold = Frames(n.length);
  const int rel = std::max(1, Frames(n.release));
  const int attack = std::max(1, Frames(0.003));
  const bool bends = n.glide != 0.0 || n.vibrato != 0.0;
  const double decayStep = std::exp(-1.0 / (n.decay * kRate));
  double decayed = 1.0;  // exp(-t / decay), kept by multiplication
  double dt = MidiHz(n.pitch) / kRate;
  double phase = 0.0;
  for (int i = 0; i < hold + rel; ++i) {
    int at = start + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    double env = n.sustain + (1.0 - n.sustain) * decayed;
    decayed *= decayStep;
    if (i < attack) env *= static_cast<double>(i) / attack;
    if (i >= hold) env *= 1.0 - static_cast<double>(i - hold) / rel;
    if (bends) {
      const double t = static_cast<double>(i) / kRate;
      const double progress = hold > 0 ? std::min(1.0, static_cast<double>(i) / hold) : 1.0;
      dt = MidiHz(n.pitch + n.glide * progress + n.vibrato * std::sin(kTwoPi * 6.0 * t)) / kRate;
    }
    buf[static_cast<std::size_t>(at)] += static_cast<float>(n.amp * env * Oscillator(n.wave, phase, dt));
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
  }
}

// Phase in cycles of a tone of `hz` whole cycles a second at sample `i`, exact for integer hz, so
// a one-second loop holds a whole number of cycles.
double WholePhase(int hz, int i) {
  const std::int64_t p = (static_cast<std::int64_t>(hz) * i) % kRate;
  return static_cast<double>(p) / kRate;
}

std::vector<float> Motor() {
  const int n = kRate;  // 1 s
  constexpr int kFundamental = 100;
  constexpr int kPeriod = kRate / kFundamental;  // 441 samples, exactly
  constexpr std::array<float, 10> kHarmonics = {1.0f, 0.7f, 0.5f, 0.45f, 0.3f, 0.25f, 0.15f, 0.12f, 0.08f, 0.05f};
  // The harmonics repeat every period, so one period is summed once; the firing envelope too.
  std::array<float, kPeriod> tone{}, firing{};
  for (int i = 0; i < kPeriod; ++i) {
    double v = 0.0;
    for (std::size_t k = 0; k < kHarmonics.size(); ++k)
      v += kHarmonics[k] * std::sin(kTwoPi * static_cast<double>(k + 1) * i / kPeriod + 0.7 * static_cast<double>(k));
    tone[static_cast<std::size_t>(i)] = static_cast<float>(v);
    // Each firing gives a burst of noise, peaking mid-cycle and silent at the cycle's start, so
    // the loop point falls where there is no noise.
    const double f = 0.5 - 0.5 * std::cos(kTwoPi * i / kPeriod);
    firing[static_cast<std::size_t>(i)] = static_cast<float>(f * f * f * f);
  }
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x6d6f746f72ull);
  float rasp = 0.0f;
  for (int i = 0; i < n; ++i) {
    const std::size_t p = static_cast<std::size_t>(i % kPeriod);
    rasp += 0.35f * (noise.Next() - rasp);  // low-passed noise
    double v = tone[p] + 1.2 * firing[p] * rasp;
    // A slow lope in the level (5 Hz: a whole number of cycles in the loop too).
    v *= 1.0 + 0.08 * std::sin(kTwoPi * WholePhase(5, i));
    s[static_cast<std::size_t>(i)] = static_cast<float>(std::tanh(0.6 * v));
  }
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> Skid() {
  const int n = kRate;       // 1 s
  const int fade = 2205;     // 50 ms cross-fade of the noise into its own start
  const int warm = 1000;     // filter settling, discarded
  Noise noise(0x736b6964ull);
  Biquad low = Biquad::BandPass(2600.0, 6.0), high = Biquad::BandPass(3900.0, 9.0);
  std::vector<float> hiss(static_cast<std::size_t>(n + fade));
  for (int i = -warm; i < n + fade; ++i) {
    const float x = noise.Next();
    const float y = low.Run(x) + 0.7f * high.Run(x);
    if (i >= 0) hiss[static_cast<std::size_t>(i)] = y;
  }
  std::vector<float> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    float h = hiss[static_cast<std::size_t>(i)];
    if (i < fade) {
      // Equal-power blend of the start with the continuation past the end: the clip's last sample
      // runs straight on into its first.
      const double w = 0.5 * 3.14159265358979 * i / fade;
      h = static_cast<float>(h * std::sin(w) + hiss[static_cast<std::size_t>(n + i)] * std::cos(w));
    }
    // The squeal wavers 60 Hz around 2100 Hz, six times a second; its phase is whole at 1 s.
    const double t = static_cast<double>(i) / kRate;
    const double phase = WholePhase(2100, i) + (60.0 / (kTwoPi * 6.0)) * std::sin(kTwoPi * WholePhase(6, i));
    const double wobble = 0.75 + 0.25 * std::sin(kTwoPi * 3.0 * t);
    s[static_cast<std::size_t>(i)] = static_cast<float>(0.6 * h + 0.35 * wobble * std::sin(kTwoPi * phase));
  }
  Normalize(s, 0.7f);
  return s;
}

std::vector<float> Impact() {
  const int n = Frames(0.3);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x696d70ull);
  Biquad clackFilter = Biquad::BandPass(1400.0, 2.0);
  double thudPhase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    thudPhase += (55.0 + 110.0 * std::exp(-t / 0.02)) / kRate;
    const double thud = 0.7 * std::exp(-t / 0.07) * std::sin(kTwoPi * thudPhase);
    const double clack = 0.5 * std::exp(-t / 0.012) * clackFilter.Run(noise.Next()) * 3.0;
    const double knock = std::exp(-t / 0.035) * (0.25 * std::sin(kTwoPi * 640.0 * t) + 0.15 * std::sin(kTwoPi * 1210.0 * t));
    s[static_cast<std::size_t>(i)] = static_cast<float>(thud + clack + knock);
  }
  Normalize(s, 0.9f);
  FadeEnds(s, 0.001, 0.02);
  return s;
}

std::vector<float> Beep(double seconds, double hz, bool withFifth) {
  const int n = Frames(seconds);
  std::vector<float> s(static_cast<std::size_t>(n));
  double phase = 0.0, fifth = 0.0;
  const double dt = hz / kRate, dtFifth = hz * 1.4983 / kRate;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0.5 * Oscillator(Wave::Pulse50, phase, dt) + 0.5 * std::sin(kTwoPi * phase);
    if (withFifth) v += 0.35 * Oscillator(Wave::Pulse25, fifth, dtFifth);
    const double env = withFifth && t > 0.1 ? std::exp(-(t - 0.1) / 0.35) : 1.0;
    s[static_cast<std::size_t>(i)] = static_cast<float>(v * env);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    fifth += dtFifth;
    if (fifth >= 1.0) fifth -= 1.0;
  }
  Normalize(s, 0.6f);
  FadeEnds(s, 0.005, 0.04);
  return s;
}

std::vector<float> FromNotes(double seconds, const std::vector<Note>& notes, float peak) {
  std::vector<float> s(static_cast<std::size_t>(Frames(seconds)));
  for (const Note& n : notes) AddNote(s, n, false);
  Normalize(s, peak);
  FadeEnds(s, 0.001, 0.01);
  return s;
}

std::vector<float> Win() {
  std::vector<Note> notes;
  const double arp[][2] = {{0.00, 72}, {0.10, 76}, {0.20, 79}, {0.30, 84}, {0.42, 79}};
  for (const auto& a : arp) notes.push_back({a[0], 0.09, a[1], 0.3, Wave::Pulse25});
  // The held chord, C major with a sparkle on top, fading as it sustains.
  for (double p : {84.0, 88.0, 91.0})
    notes.push_back({0.54, 1.3, p, 0.18, Wave::Pulse50, 0.0, 0.0, 0.15, 0.5});
  notes.push_back({0.54, 1.3, 48.0, 0.35, Wave::Triangle, 0.0, 0.0, 0.2, 0.6});
  notes.push_back({0.54, 0.08, 96.0, 0.12, Wave::Sine});
  return FromNotes(2.0, notes, 0.8f);
}

std::vector<float> Lose() {
  std::vector<Note> notes;
  const double steps[][2] = {{0.00, 67}, {0.45, 66}, {0.90, 65}};
  for (const auto& a : steps) {
    notes.push_back({a[0], 0.40, a[1], 0.3, Wave::Pulse50});
    notes.push_back({a[0], 0.40, a[1] - 12.0, 0.3, Wave::Triangle});
  }
  // The last note sags a semitone with a sad wobble.
  notes.push_back({1.35, 0.60, 64.0, 0.3, Wave::Pulse50, -1.0, 0.3});
  notes.push_back({1.35, 0.60, 52.0, 0.3, Wave::Triangle, -1.0, 0.3});
  return FromNotes(2.0, notes, 0.8f);
}

// Drum hits added at `start` (samples) into the circular buffer `buf`.
void AddKick(std::vector<float>& buf, int start) {
  const std::size_t size = buf.size();
  const int length = Frames(0.25);
  const double sweepStep = std::exp(-1.0 / (0.03 * kRate)), levelStep = std::exp(-1.0 / (0.09 * kRate));
  double sweep = 1.0, level = 0.55, phase = 0.0;
  for (int i = 0; i < length; ++i) {
    buf[(static_cast<std::size_t>(start + i)) % size] += static_cast<float>(level * std::sin(kTwoPi * phase));
    phase += (45.0 + 110.0 * sweep) / kRate;  // the pitch drops from 155 Hz to 45 Hz
    sweep *= sweepStep;
    level *= levelStep;
  }
}

void AddSnare(std::vector<float>& buf, int start, Noise& noise) {
  const std::size_t size = buf.size();
  const int length = Frames(0.2);
  const double levelStep = std::exp(-1.0 / (0.06 * kRate));
  Biquad body = Biquad::BandPass(1800.0, 0.8);
  double level = 0.3;
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double v = 1.5 * body.Run(noise.Next()) + 0.4 * std::sin(kTwoPi * 185.0 * t);
    buf[(static_cast<std::size_t>(start + i)) % size] += static_cast<float>(level * v);
    level *= levelStep;
  }
}

void AddHat(std::vector<float>& buf, int start, double level, Noise& noise) {
  const std::size_t size = buf.size();
  const int length = Frames(0.06);
  const double levelStep = std::exp(-1.0 / (0.012 * kRate));
  Biquad air = Biquad::HighPass(7000.0, 0.7);
  for (int i = 0; i < length; ++i) {
    buf[(static_cast<std::size_t>(start + i)) % size] += static_cast<float>(level * air.Run(noise.Next()));
    level *= levelStep;
  }
}

std::vector<float> MusicRace() {
  constexpr double kStep = 0.2;  // an eighth note at 150 bpm
  constexpr int kSteps = 64;     // 8 bars of 8 eighths
  const int stepFrames = Frames(kStep);
  std::vector<float> s(static_cast<std::size_t>(stepFrames * kSteps));
  // Melody over Am F C G Am F G E: MIDI notes, 0 holds the previous note, -1 rests.
  constexpr std::array<int, kSteps> kLead = {
      69, 72, 76, 72, 81, 0,  79, 76,   //
      77, 0,  76, 72, 69, 0,  72, 0,    //
      72, 76, 79, 76, 84, 0,  83, 79,   //
      79, 0,  74, 0,  71, 74, 79, 0,    //
      81, 0,  79, 76, 72, 76, 79, 81,   //
      84, 0,  81, 77, 72, 0,  77, 81,   //
      79, 0,  83, 0,  86, 0,  83, 79,   //
      76, 0,  80, 0,  83, 0,  -1, -1};
  constexpr std::array<int, 8> kRoots = {45, 41, 48, 43, 45, 41, 43, 40};
  for (int i = 0; i < kSteps; ++i) {
    if (kLead[static_cast<std::size_t>(i)] <= 0) continue;
    int len = 1;
    while (i + len < kSteps && kLead[static_cast<std::size_t>(i + len)] == 0) ++len;
    const double start = i * kStep, length = len * kStep * 0.9;
    const double pitch = kLead[static_cast<std::size_t>(i)];
    AddNote(s, {start, length, pitch, 0.2, Wave::Pulse25}, true);
    // A quieter echo three eighths later, the chiptune way.
    AddNote(s, {start + 3 * kStep, length, pitch, 0.06, Wave::Pulse25}, true);
  }
  for (int i = 0; i < kSteps; ++i) {
    const double root = kRoots[static_cast<std::size_t>(i / 8)] + (i % 2 ? 12 : 0);
    AddNote(s, {i * kStep, kStep * 0.8, root, 0.3, Wave::Triangle, 0.0, 0.0, 0.8, 0.08}, true);
  }
  Noise noise(0x6d75736963ull);
  for (int i = 0; i < kSteps; ++i) {
    const int beat = i % 8, bar = i / 8, at = i * stepFrames;
    if (beat == 0 || beat == 4 || (bar % 4 == 3 && beat == 5)) AddKick(s, at);
    if (beat == 2 || beat == 6 || (bar == 7 && beat == 7)) AddSnare(s, at, noise);
    AddHat(s, at, i % 2 ? 0.12 : 0.06, noise);
  }
  Normalize(s, 0.85f);
  return s;
}

std::vector<float> UiClick() {
  const int n = Frames(0.05);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x636c69636bull);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[static_cast<std::size_t>(i)] =
        static_cast<float>(std::exp(-t / 0.006) * std::sin(kTwoPi * 2000.0 * t) + 0.3 * std::exp(-t / 0.001) * noise.Next());
  }
  Normalize(s, 0.6f);
  FadeEnds(s, 0.0002, 0.005);
  return s;
}

// The police siren: a wail rising and falling once a loop between 650 and 1150 Hz. The sweep
// is a whole sine cycle of the loop, so the phase it adds cancels out and the tone (a whole 900
// cycles a second on average) meets its own start.
std::vector<float> Siren() {
  const int n = Frames(1.2);
  std::vector<float> s(static_cast<std::size_t>(n));
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 900.0 + 250.0 * std::sin(kTwoPi * t / 1.2);
    s[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * phase) + 0.3 * std::sin(kTwoPi * 3.0 * phase));
    phase += hz / kRate;
    phase -= std::floor(phase);
  }
  Normalize(s, 0.6f);
  return s;
}

// The agent's theme: two bars of a low spy riff (E minor, 120 bpm) with a surf-guitar answer,
// rendered round the loop like the race music.
std::vector<float> AgentTheme() {
  std::vector<float> s(static_cast<std::size_t>(Frames(4.0)));
  constexpr double kStep = 0.25;  // an eighth note
  constexpr double kLead = 0.01;  // every note a little after the loop's start, so the join falls in a rest
  const double bass[] = {40, 40, 43, 40, 45, 40, 43, 42, 40, 40, 43, 40, 47, 46, 45, 43};
  for (int i = 0; i < 16; ++i)
    AddNote(s, {kLead + i * kStep, kStep * 0.7, bass[i], 0.35, Wave::Triangle, 0.0, 0.0, 0.6, 0.08}, true);
  const double lead[][3] = {{0.5, 64, 0.5}, {1.0, 67, 0.25}, {1.5, 71, 0.75}, {2.5, 70, 0.25}, {3.0, 67, 0.5}, {3.5, 64, 0.4}};
  for (const auto& l : lead) AddNote(s, {kLead + l[0], l[2], l[1], 0.16, Wave::Pulse25, 0.0, 0.25, 0.5, 0.12, 0.05}, true);
  Normalize(s, 0.8f);
  return s;
}

// The child's laugh: five "ha"s falling in pitch, each a voiced tone with a breath of noise.
std::vector<float> KidLaugh() {
  const int n = Frames(1.5);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x6b69646c61ull);
  Biquad breath = Biquad::BandPass(1800.0, 1.5);
  for (int k = 0; k < 5; ++k) {
    const double start = 0.08 + 0.24 * k, len = 0.16, hz = 620.0 - 45.0 * k;
    double phase = 0.0;
    for (int i = Frames(start); i < std::min(n, Frames(start + len)); ++i) {
      const double u = (static_cast<double>(i) / kRate - start) / len;  // 0..1 through the syllable
      const double env = std::sin(3.14159265358979 * u);
      const double v = 0.6 * Oscillator(Wave::Triangle, phase, hz / kRate) + 0.25 * std::sin(kTwoPi * 2.0 * phase);
      s[static_cast<std::size_t>(i)] += static_cast<float>(env * env * (v + 0.35 * breath.Run(noise.Next())));
      phase += hz * (1.0 - 0.15 * u) / kRate;
      phase -= std::floor(phase);
    }
  }
  Normalize(s, 0.7f);
  FadeEnds(s, 0.005, 0.02);
  return s;
}

// The bull's snort: a burst of breath through the nose over a low growl.
std::vector<float> BullSnort() {
  const int n = Frames(0.8);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x736e6f7274ull);
  Biquad nose = Biquad::BandPass(700.0, 1.2);
  double growl = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = (1.0 - std::exp(-t / 0.03)) * std::exp(-t / 0.25);
    growl += (70.0 - 20.0 * t) / kRate;
    s[static_cast<std::size_t>(i)] = static_cast<float>(env * (1.5 * nose.Run(noise.Next()) + 0.5 * Oscillator(Wave::Triangle, growl - std::floor(growl), 70.0 / kRate)));
  }
  Normalize(s, 0.8f);
  FadeEnds(s, 0.002, 0.05);
  return s;
}

// Hooves: a gallop's three beats a stride, two strides a second, each a wooden clop. The loop
// starts and ends on a moment of silence between strides.
std::vector<float> HorseGallop() {
  const int n = Frames(1.0);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x68617273ull);
  Biquad wood = Biquad::BandPass(900.0, 3.0);
  for (double stride : {0.02, 0.52})
    for (double beat : {0.0, 0.09, 0.2}) {
      const int at = Frames(stride + beat);
      for (int i = 0; i < Frames(0.06) && at + i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[static_cast<std::size_t>(at + i)] += static_cast<float>(std::exp(-t / 0.012) * (wood.Run(noise.Next()) * 2.0 + 0.6 * std::sin(kTwoPi * 260.0 * t)));
      }
    }
  Normalize(s, 0.7f);
  FadeEnds(s, 0.005, 0.005);
  return s;
}

// The tank: a deep engine on whole harmonics of 30 Hz, beaten by the tracks' clatter 8 times a
// second; everything repeats within the second, so the loop is seamless.
std::vector<float> TankRumble() {
  const int n = kRate;
  std::vector<float> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    double v = 0.0;
    for (int k = 1; k <= 6; ++k) v += std::sin(kTwoPi * WholePhase(30 * k, i) + 0.5 * k) / k;
    const double clatter = 0.6 + 0.4 * std::pow(0.5 + 0.5 * std::cos(kTwoPi * WholePhase(8, i)), 4.0);
    s[static_cast<std::size_t>(i)] = static_cast<float>(v * clatter);
  }
  Normalize(s, 0.7f);
  return s;
}

// The attack powers' sounds.

// A fire or freeze ball leaving the hand: a band of noise that sweeps up and falls away.
std::vector<float> Whoosh() {
  const int n = Frames(0.45);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x77686f6f7368ull);
  Biquad band = Biquad::BandPass(500.0, 1.2);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double sweep = 500.0 + 2200.0 * (t / 0.45);
    // The band moves every 10 ms: smooth enough for a sweep, and cheap.
    if (i % 441 == 0) band.Retune(Biquad::BandPass(sweep, 1.2));
    const double env = std::sin(3.14159265358979 * t / 0.45);
    s[static_cast<std::size_t>(i)] = static_cast<float>(env * env * band.Run(noise.Next()));
  }
  Normalize(s, 0.6f);
  FadeEnds(s, 0.005, 0.03);
  return s;
}

// A fire ball bursting on a car: a low thump under a spray of crackling pops.
std::vector<float> FireCrackle() {
  const int n = Frames(0.7);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x6372616b6cull);
  Biquad roar = Biquad::LowPass(900.0, 0.7);
  double thump = 0.0;
  float pop = 0.0f;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    thump += (60.0 + 80.0 * std::exp(-t / 0.03)) / kRate;
    double v = 0.6 * std::exp(-t / 0.08) * std::sin(kTwoPi * thump);
    v += 0.5 * std::exp(-t / 0.25) * roar.Run(noise.Next());
    // Pops: now and then a single bright click that dies in about a millisecond.
    if (noise.Next() > 0.9985f) pop = 1.0f;
    v += 0.7 * pop * noise.Next() * std::exp(-t / 0.4);
    pop *= 0.96f;
    s[static_cast<std::size_t>(i)] = static_cast<float>(v);
  }
  Normalize(s, 0.8f);
  FadeEnds(s, 0.001, 0.05);
  return s;
}

// A freeze ball shattering into ice: bright inharmonic partials that ring like glass, over a
// short crack of high noise.
std::vector<float> IceCrack() {
  const int n = Frames(0.6);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x696365ull);
  Biquad air = Biquad::HighPass(3500.0, 0.7);
  constexpr double kPartials[][3] = {{2093.0, 0.5, 0.18}, {3136.0, 0.35, 0.12}, {4435.0, 0.3, 0.08}, {5920.0, 0.2, 0.05}};
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0.8 * std::exp(-t / 0.015) * air.Run(noise.Next());
    for (const auto& p : kPartials) v += p[1] * std::exp(-t / p[2]) * std::sin(kTwoPi * p[0] * t);
    s[static_cast<std::size_t>(i)] = static_cast<float>(v);
  }
  Normalize(s, 0.7f);
  FadeEnds(s, 0.0005, 0.05);
  return s;
}

// The thunder: a sharp crack, then a long low rumble that rolls off.
std::vector<float> ThunderClap() {
  const int n = Frames(1.6);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x7468756e646572ull);
  Biquad crack = Biquad::BandPass(2500.0, 0.8);
  Biquad rumble = Biquad::LowPass(180.0, 0.9);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double x = noise.Next();
    double v = 1.2 * std::exp(-t / 0.04) * crack.Run(x);
    const double roll = std::exp(-t / 0.6) * (1.0 + 0.4 * std::sin(kTwoPi * 3.0 * t));
    v += 3.0 * roll * rumble.Run(x);
    s[static_cast<std::size_t>(i)] = static_cast<float>(v);
  }
  Normalize(s, 0.9f);
  FadeEnds(s, 0.001, 0.2);
  return s;
}


// The chime of a collected power item: three quick bell-like notes rising over an octave,
// sine with a soft triangle an octave up, ringing out in half a second.
std::vector<float> PickupChime() {
  std::vector<Note> notes;
  const double arp[][2] = {{0.00, 84}, {0.07, 88}, {0.14, 91}};
  for (const auto& a : arp) {
    notes.push_back({a[0], 0.12, a[1], 0.3, Wave::Sine, 0.0, 0.0, 0.25, 0.12, 0.2});
    notes.push_back({a[0], 0.08, a[1] + 12.0, 0.08, Wave::Triangle, 0.0, 0.0, 0.1, 0.05, 0.1});
  }
  return FromNotes(0.5, notes, 0.7f);
}


// --- The powers' sounds ------------------------------------------------------------------------

// A state-variable filter whose centre can move every sample (the biquads above are fixed), for
// sweeps. Stable while the centre stays under a sixth of the sample rate.
class SweepFilter {
 public:
  explicit SweepFilter(double q) : damp_(1.0 / q) {}
  // Returns the band-pass output; low() is the low-pass of the same sample.
  float Run(float x, double hz) {
    const double f = 2.0 * std::sin(3.14159265358979 * std::min(hz, kRate / 6.0) / kRate);
    low_ += f * band_;
    const double high = x - low_ - damp_ * band_;
    band_ += f * high;
    return static_cast<float>(band_);
  }
  float low() const { return static_cast<float>(low_); }

 private:
  double damp_;
  double low_ = 0.0, band_ = 0.0;
};

// `n` samples of noise shaped by `shape` (called with each raw sample and the sample index),
// cross-faded into its own start so that it loops without a seam.
template <class Shape>
std::vector<float> LoopedNoise(int n, std::uint64_t seed, Shape shape) {
  const int fade = 2205;  // 50 ms
  const int warm = 1000;  // filter settling, discarded
  Noise noise(seed);
  std::vector<float> raw(static_cast<std::size_t>(n + fade));
  for (int i = -warm; i < n + fade; ++i) {
    const float y = shape(noise.Next(), i < 0 ? 0 : i);
    if (i >= 0) raw[static_cast<std::size_t>(i)] = y;
  }
  std::vector<float> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    float v = raw[static_cast<std::size_t>(i)];
    if (i < fade) {
      const double w = 0.5 * 3.14159265358979 * i / fade;
      v = static_cast<float>(v * std::sin(w) + raw[static_cast<std::size_t>(n + i)] * std::cos(w));
    }
    s[static_cast<std::size_t>(i)] = v;
  }
  return s;
}

// The nitro firing: air rushing up through a narrowing band over a motor note climbing an octave
// and a half, loudest at the end, where the roaring loop takes over.
std::vector<float> NitroStart() {
  const int n = Frames(1.2);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x6e6974726full);
  SweepFilter air(2.5), rasp(1.2);
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate, k = t / 1.2;
    const double rise = k * k * (3.0 - 2.0 * k);
    const float x = noise.Next();
    const double whoosh = air.Run(x, 350.0 + 3200.0 * rise) * (0.25 + 0.75 * rise);
    const double hz = 70.0 + 150.0 * rise;
    const double dt = hz / kRate;
    const double tone = 0.6 * Oscillator(Wave::Pulse25, phase, dt) + 0.4 * std::sin(kTwoPi * phase * 2.0);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    const double grit = rasp.Run(x, 900.0) * 0.5;
    s[static_cast<std::size_t>(i)] = static_cast<float>(std::tanh(1.4 * whoosh + (0.35 + 0.45 * rise) * (tone + grit)));
  }
  Normalize(s, 0.85f);
  FadeEnds(s, 0.01, 0.05);
  return s;
}

// The nitro burning: a deep roar (low-passed noise over a 110 Hz snarl) with a hiss of jet on top.
std::vector<float> NitroLoop() {
  const int n = kRate;  // 1 s
  Biquad rumble = Biquad::LowPass(420.0, 0.9), jet = Biquad::BandPass(2800.0, 1.5);
  std::vector<float> s = LoopedNoise(n, 0x6e6c6f6f70ull, [&](float x, int) { return 2.2f * rumble.Run(x) + 0.35f * jet.Run(x); });
  for (int i = 0; i < n; ++i) {
    const double snarl = 0.45 * Oscillator(Wave::Triangle, WholePhase(110, i), 110.0 / kRate) +
                         0.25 * std::sin(kTwoPi * WholePhase(220, i)) + 0.12 * std::sin(kTwoPi * WholePhase(330, i));
    const double throb = 1.0 + 0.15 * std::sin(kTwoPi * WholePhase(8, i));  // a flutter, whole cycles in the loop
    s[static_cast<std::size_t>(i)] = static_cast<float>(std::tanh(throb * (s[static_cast<std::size_t>(i)] + snarl)));
  }
  Normalize(s, 0.75f);
  return s;
}

// A neigh: a nasal whinny trilling down from high to low, with a breath of noise.
std::vector<float> HorseStart() {
  const int n = Frames(1.0);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x686f727365ull);
  SweepFilter nose(4.0);
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double k = std::min(1.0, t / 0.85);
    const double hz = (980.0 - 520.0 * k) * (1.0 + 0.07 * std::sin(kTwoPi * 13.0 * t));
    const double dt = hz / kRate;
    const double voice = Oscillator(Wave::Pulse25, phase, dt);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    const double env = std::min(1.0, t / 0.04) * (t < 0.85 ? 1.0 - 0.4 * k : std::max(0.0, 0.6 * (1.0 - (t - 0.85) / 0.15)));
    const double breath = nose.Run(noise.Next(), 1500.0) * 0.6;
    s[static_cast<std::size_t>(i)] = static_cast<float>(env * (0.8 * voice + breath));
  }
  Normalize(s, 0.8f);
  FadeEnds(s, 0.005, 0.03);
  return s;
}

// A woody knock of a hoof or a heavy thump of a stamp, added at `start` (samples) into the circular
// buffer `buf`: a falling tone under a burst of filtered noise.
void AddHoof(std::vector<float>& buf, int start, double hz, double drop, double seconds, double level, Noise& noise, double noiseHz) {
  const std::size_t size = buf.size();
  const int length = Frames(seconds * 5.0);
  Biquad dust = Biquad::BandPass(noiseHz, 1.2);
  double phase = 0.0;
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = std::exp(-t / seconds) * std::min(1.0, t / 0.001);
    phase += (hz + drop * std::exp(-t / 0.015)) / kRate;
    const double v = 0.8 * std::sin(kTwoPi * phase) + 0.6 * dust.Run(noise.Next()) * std::exp(-t / (seconds * 0.5));
    buf[static_cast<std::size_t>(start + i) % size] += static_cast<float>(level * env * v);
  }
}

// Galloping: the three-beat da-da-dum of a canter, twice a second.
std::vector<float> HorseLoop() {
  std::vector<float> s(static_cast<std::size_t>(kRate));  // 1 s
  Noise noise(0x67616c6c6full);
  for (double bar : {0.06, 0.56}) {
    AddHoof(s, Frames(bar), 420.0, 300.0, 0.018, 0.55, noise, 2200.0);
    AddHoof(s, Frames(bar + 0.09), 380.0, 300.0, 0.018, 0.6, noise, 2000.0);
    AddHoof(s, Frames(bar + 0.20), 300.0, 260.0, 0.026, 0.9, noise, 1600.0);
  }
  Normalize(s, 0.8f);
  return s;
}

// A bellow: a low growling pulse sagging in pitch, after a snort of breath.
std::vector<float> BullStart() {
  const int n = Frames(1.2);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x62756c6cull);
  Biquad throat = Biquad::LowPass(900.0, 1.4), snort = Biquad::BandPass(700.0, 1.0);
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double puff = t < 0.22 ? std::sin(3.14159265358979 * t / 0.22) : 0.0;
    const double vt = t - 0.2;
    double voice = 0.0;
    if (vt > 0.0) {
      const double hz = 118.0 - 26.0 * std::min(1.0, vt / 0.9);
      const double dt = hz / kRate;
      const double growl = 0.75 + 0.25 * std::sin(kTwoPi * 31.0 * vt);
      const double env = std::min(1.0, vt / 0.08) * (vt < 0.75 ? 1.0 : std::max(0.0, 1.0 - (vt - 0.75) / 0.25));
      voice = env * growl * throat.Run(static_cast<float>(Oscillator(Wave::Pulse50, phase, dt)));
      phase += dt;
      if (phase >= 1.0) phase -= 1.0;
    }
    s[static_cast<std::size_t>(i)] = static_cast<float>(std::tanh(2.0 * voice + 1.2 * puff * snort.Run(noise.Next())));
  }
  Normalize(s, 0.85f);
  FadeEnds(s, 0.005, 0.04);
  return s;
}

// Stamping hooves: four heavy thuds a second with a scrape of dust.
std::vector<float> BullLoop() {
  std::vector<float> s(static_cast<std::size_t>(kRate));  // 1 s
  Noise noise(0x7374616d70ull);
  for (int beat = 0; beat < 4; ++beat)
    AddHoof(s, Frames(0.06 + 0.25 * beat), 62.0, 90.0, 0.05, beat % 2 ? 0.7 : 1.0, noise, 500.0);
  Normalize(s, 0.8f);
  return s;
}

// The agent's car arriving: a big engine revving up under a spy chord on twangy pulses.
std::vector<float> JohnWick() {
  std::vector<Note> notes;
  const double sting[][2] = {{0.30, 52}, {0.45, 55}, {0.60, 59}, {0.75, 63}};
  for (const auto& a : sting) notes.push_back({a[0], 0.12, a[1], 0.25, Wave::Pulse25, 0.0, 0.15});
  for (double p : {52.0, 55.0, 59.0, 63.0}) notes.push_back({0.95, 0.8, p, 0.16, Wave::Pulse50, 0.0, 0.2, 0.3, 0.4});
  notes.push_back({0.95, 0.8, 40.0, 0.35, Wave::Triangle, 0.0, 0.0, 0.3, 0.5});
  std::vector<float> s(static_cast<std::size_t>(Frames(2.0)));
  for (const Note& n : notes) AddNote(s, n, false);
  Noise noise(0x6a6f686eull);
  Biquad exhaust = Biquad::LowPass(600.0, 1.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double rev = t < 0.9 ? t / 0.9 : std::max(0.0, 1.0 - (t - 0.9) / 1.0);
    const double hz = 55.0 + 95.0 * rev;
    const double dt = hz / kRate;
    const double engine = Oscillator(Wave::Pulse25, phase, dt) + 0.8 * exhaust.Run(noise.Next());
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    s[i] += static_cast<float>(0.22 * rev * engine);
  }
  Normalize(s, 0.8f);
  FadeEnds(s, 0.005, 0.05);
  return s;
}


// --- The hub's sounds ------------------------------------------------------------------------

// A reward shown: a sparkling run up two octaves of the major pentatonic, ringing out.
std::vector<float> Reward() {
  std::vector<Note> notes;
  const int run[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 96};
  for (int i = 0; i < 10; ++i) {
    const double at = 0.045 * i;
    notes.push_back({at, 0.08, static_cast<double>(run[i]), 0.22, Wave::Sine, 0.0, 0.0, 0.3, 0.1, 0.25});
    notes.push_back({at, 0.05, static_cast<double>(run[i]) + 12.0, 0.06, Wave::Triangle, 0.0, 0.0, 0.1, 0.04, 0.1});
  }
  for (double p : {84.0, 88.0, 91.0}) notes.push_back({0.45, 0.3, p, 0.14, Wave::Sine, 0.0, 0.0, 0.2, 0.2, 0.3});
  return FromNotes(1.0, notes, 0.75f);
}

// Gold spent: the till's "ka-ching", a metallic knock and two bright bell notes.
std::vector<float> UiPurchase() {
  std::vector<float> s(static_cast<std::size_t>(Frames(0.6)));
  Noise noise(0x6b6163ull);
  Biquad knock = Biquad::BandPass(2500.0, 3.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = static_cast<float>(0.6 * std::exp(-t / 0.015) * knock.Run(noise.Next()) * 3.0);
  }
  for (const auto& [at, note] : {std::pair{0.06, 88.0}, std::pair{0.14, 95.0}}) {
    AddNote(s, {at, 0.05, note, 0.35, Wave::Sine, 0.0, 0.0, 0.0, 0.09, 0.3}, false);
    AddNote(s, {at, 0.05, note + 7.02, 0.12, Wave::Sine, 0.0, 0.0, 0.0, 0.05, 0.2}, false);
  }
  Normalize(s, 0.75f);
  FadeEnds(s, 0.001, 0.05);
  return s;
}

// A power upgraded: a quick climbing pulse arpeggio that lands on a bright fifth.
std::vector<float> UiUpgrade() {
  std::vector<Note> notes;
  const int climb[] = {60, 64, 67, 72, 76, 79};
  for (int i = 0; i < 6; ++i) notes.push_back({0.05 * i, 0.05, static_cast<double>(climb[i]), 0.25, Wave::Pulse50});
  notes.push_back({0.3, 0.25, 84.0, 0.25, Wave::Pulse25, 0.0, 0.15, 0.4, 0.1, 0.1});
  notes.push_back({0.3, 0.25, 91.0, 0.12, Wave::Sine, 0.0, 0.0, 0.4, 0.1, 0.1});
  return FromNotes(0.7, notes, 0.7f);
}

// Diamonds bought: glassy bell partials (not whole-number harmonics) shimmering down.
std::vector<float> DiamondBuy() {
  std::vector<float> s(static_cast<std::size_t>(Frames(0.9)));
  const double partials[][2] = {{1.0, 0.5}, {2.76, 0.3}, {5.40, 0.18}, {8.93, 0.1}};
  for (const auto& [at, base] : {std::pair{0.0, 1568.0}, std::pair{0.12, 2093.0}, std::pair{0.24, 2637.0}}) {
    const int start = Frames(at);
    for (std::size_t i = static_cast<std::size_t>(start); i < s.size(); ++i) {
      const double t = static_cast<double>(i - static_cast<std::size_t>(start)) / kRate;
      double v = 0.0;
      for (const auto& [ratio, amp] : partials) v += amp * std::exp(-t * ratio / 0.25) * std::sin(kTwoPi * base * ratio * t);
      s[i] += static_cast<float>(v * std::min(1.0, t / 0.002));
    }
  }
  Normalize(s, 0.7f);
  FadeEnds(s, 0.001, 0.1);
  return s;
}

// A car picked in the garage: an engine blip rising, then a two-tone horn.
std::vector<float> CarSelected() {
  std::vector<float> s(static_cast<std::size_t>(Frames(0.8)));
  double phase = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(Frames(0.35)); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 90.0 + 160.0 * std::sin(3.14159265358979 * t / 0.35);
    phase += hz / kRate;
    const double v = std::sin(kTwoPi * phase) + 0.5 * std::sin(kTwoPi * 2.0 * phase) + 0.3 * std::sin(kTwoPi * 3.0 * phase);
    s[i] += static_cast<float>(0.3 * std::tanh(1.5 * v) * std::sin(3.14159265358979 * t / 0.35));
  }
  AddNote(s, {0.38, 0.14, 76.0, 0.25, Wave::Pulse50}, false);
  AddNote(s, {0.38, 0.14, 80.0, 0.2, Wave::Pulse50}, false);
  AddNote(s, {0.56, 0.18, 76.0, 0.25, Wave::Pulse50}, false);
  AddNote(s, {0.56, 0.18, 81.0, 0.2, Wave::Pulse50}, false);
  Normalize(s, 0.7f);
  FadeEnds(s, 0.002, 0.04);
  return s;
}

// The lucky wheel passing a peg: a tiny wooden tick.
std::vector<float> WheelTick() {
  std::vector<float> s(static_cast<std::size_t>(Frames(0.04)));
  Noise noise(0x7469636bull);
  Biquad wood = Biquad::BandPass(3200.0, 4.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = static_cast<float>(std::exp(-t / 0.004) * (2.0 * wood.Run(noise.Next()) + 0.6 * std::sin(kTwoPi * 1300.0 * t)));
  }
  Normalize(s, 0.6f);
  FadeEnds(s, 0.0002, 0.01);
  return s;
}

// The lucky wheel at rest on a prize: a bright "ding-ding" over a soft chord.
std::vector<float> WheelStop() {
  std::vector<Note> notes;
  notes.push_back({0.0, 0.12, 88.0, 0.3, Wave::Sine, 0.0, 0.0, 0.2, 0.12, 0.2});
  notes.push_back({0.16, 0.4, 93.0, 0.3, Wave::Sine, 0.0, 0.0, 0.25, 0.2, 0.3});
  for (double p : {69.0, 73.0, 76.0}) notes.push_back({0.16, 0.45, p, 0.1, Wave::Triangle, 0.0, 0.0, 0.5, 0.3, 0.25});
  return FromNotes(0.9, notes, 0.7f);
}

// The hub's music: 8 bars at 120 bpm of a relaxed tune over C Am F G, a sine and triangle
// melody with a soft pulse counter-line, a walking triangle bass and a light shaker, quieter and
// slower than the race's chiptune so the menus feel like a break between races.
std::vector<float> MusicHub() {
  constexpr double kStep = 0.25;  // an eighth note at 120 bpm
  constexpr int kSteps = 64;      // 8 bars of 8 eighths
  const int stepFrames = Frames(kStep);
  std::vector<float> s(static_cast<std::size_t>(stepFrames * kSteps));
  // 0 holds the previous note, -1 rests.
  constexpr std::array<int, kSteps> kLead = {
      76, 0,  79, 0,  84, 0,  83, 81,  //
      79, 0,  0,  76, 72, 0,  -1, -1,  //
      77, 0,  81, 0,  84, 0,  86, 84,  //
      83, 0,  79, 0,  74, 0,  -1, -1,  //
      76, 0,  79, 0,  84, 0,  88, 86,  //
      84, 0,  81, 0,  77, 0,  81, 0,   //
      79, 0,  77, 76, 74, 0,  71, 0,   //
      72, 0,  0,  0,  -1, -1, -1, -1};
  constexpr std::array<int, 8> kRoots = {48, 45, 41, 43, 48, 41, 43, 48};
  for (int i = 0; i < kSteps; ++i) {
    if (kLead[static_cast<std::size_t>(i)] <= 0) continue;
    int len = 1;
    while (i + len < kSteps && kLead[static_cast<std::size_t>(i + len)] == 0) ++len;
    const double start = i * kStep, length = len * kStep * 0.85;
    const double pitch = kLead[static_cast<std::size_t>(i)];
    AddNote(s, {start, length, pitch, 0.18, Wave::Sine, 0.0, 0.08, 0.6, 0.15, 0.08}, true);
    AddNote(s, {start, length, pitch + 12.0, 0.04, Wave::Triangle, 0.0, 0.0, 0.4, 0.1, 0.08}, true);
  }
  for (int bar = 0; bar < 8; ++bar) {
    const double root = kRoots[static_cast<std::size_t>(bar)];
    // The chord's third and fifth as soft offbeat stabs.
    const bool minor = bar == 1;
    for (int beat = 1; beat < 8; beat += 2) {
      const double at = (bar * 8 + beat) * kStep;
      AddNote(s, {at, kStep * 0.5, root + 24.0 + (minor ? 3.0 : 4.0), 0.05, Wave::Pulse25}, true);
      AddNote(s, {at, kStep * 0.5, root + 31.0, 0.05, Wave::Pulse25}, true);
    }
    const double walk[] = {0.0, 7.0, 12.0, 7.0};
    for (int q = 0; q < 4; ++q)
      AddNote(s, {(bar * 8 + q * 2) * kStep, kStep * 1.6, root + walk[q], 0.25, Wave::Triangle, 0.0, 0.0, 0.7, 0.1, 0.06}, true);
  }
  Noise noise(0x687562ull);
  for (int i = 0; i < kSteps; ++i) AddHat(s, i * stepFrames, i % 2 ? 0.05 : 0.025, noise);
  Normalize(s, 0.7f);
  return s;
}

// The race's result board, a won race: a brassy three-chord fanfare (IV V I) with a drum roll
// under it, longer and grander than the finish line's jingle.
std::vector<float> ResultsWin() {
  std::vector<float> s(static_cast<std::size_t>(Frames(2.4)));
  const double chords[][4] = {{0.0, 65, 69, 72}, {0.3, 67, 71, 74}, {0.6, 72, 76, 79}};
  for (const auto& c : chords) {
    const double length = c[0] < 0.5 ? 0.24 : 1.3;
    for (int k = 1; k < 4; ++k) {
      AddNote(s, {c[0], length, c[k], 0.18, Wave::Pulse50, 0.0, c[0] < 0.5 ? 0.0 : 0.12, 0.6, 0.15, 0.3}, false);
      AddNote(s, {c[0], length, c[k] - 12.0, 0.1, Wave::Triangle, 0.0, 0.0, 0.6, 0.15, 0.3}, false);
    }
  }
  AddNote(s, {0.6, 1.3, 48.0, 0.35, Wave::Triangle, 0.0, 0.0, 0.5, 0.3, 0.4}, false);
  Noise noise(0x77696eull);
  for (int i = 0; i < 10; ++i) AddSnare(s, Frames(0.03 * i), noise);
  AddKick(s, Frames(0.6));
  Normalize(s, 0.8f);
  FadeEnds(s, 0.001, 0.3);
  return s;
}

// The result board, a race not won: a gentle "try again" (a questioning phrase that ends up,
// not the finish line's drooping lose).
std::vector<float> ResultsLose() {
  std::vector<Note> notes;
  const double phrase[][2] = {{0.0, 72}, {0.25, 71}, {0.5, 69}, {0.75, 67}};
  for (const auto& p : phrase) notes.push_back({p[0], 0.22, p[1], 0.25, Wave::Triangle, 0.0, 0.0, 0.6, 0.1, 0.05});
  notes.push_back({1.0, 0.6, 69.0, 0.25, Wave::Sine, 2.0, 0.1, 0.6, 0.2, 0.2});
  for (double p : {53.0, 57.0, 60.0}) notes.push_back({1.0, 0.7, p, 0.1, Wave::Triangle, 0.0, 0.0, 0.6, 0.2, 0.3});
  return FromNotes(2.0, notes, 0.7f);
}

struct Recipe {
  const char* name;
  std::vector<float> (*make)();
};

// Every clip the game can ask for, by name.
const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {{
      {"motor", &Motor},
      {"skid", &Skid},
      {"impact", &Impact},
      {"countdown_beep", [] { return Beep(0.25, 880.0, false); }},
      {"countdown_go", [] { return Beep(0.6, 1760.0, true); }},
      {"win", &Win},
      {"lose", &Lose},
      {"music_race", &MusicRace},
      {"ui_click", &UiClick},
      {"siren", &Siren},              // the police squad, while it is out
      {"agent_theme", &AgentTheme},   // replaces the race music while the agent drives
      {"kid_laugh", &KidLaugh},       // the child's voice when he comes and when he grabs
      {"bull_snort", &BullSnort},     // the bull charge's start
      {"horse_gallop", &HorseGallop}, // the horse charge's loop
      {"tank_rumble", &TankRumble},   // the tank's loop
      {"whoosh", &Whoosh},              // a fire or freeze ball thrown
      {"fire_crackle", &FireCrackle},   // a fire ball bursting on a car
      {"ice_crack", &IceCrack},         // a freeze ball shattering on a car
      {"thunder_clap", &ThunderClap},   // the thunder striking every other car
      {"pickup_chime", &PickupChime},
      {"nitro_start", &NitroStart},
      {"nitro_loop", &NitroLoop},
      {"horse_start", &HorseStart},
      {"horse_loop", &HorseLoop},
      {"bull_start", &BullStart},
      {"bull_loop", &BullLoop},
      {"johnwick", &JohnWick},
      {"reward", &Reward},              // a reward shown in the hub
      {"ui_purchase", &UiPurchase},     // gold spent
      {"ui_upgrade", &UiUpgrade},       // a power upgraded
      {"diamond_buy", &DiamondBuy},     // diamonds bought or paid
      {"car_selected", &CarSelected},   // a car picked in the garage
      {"wheel_tick", &WheelTick},       // the lucky wheel passing a peg
      {"wheel_stop", &WheelStop},       // the lucky wheel at rest on its prize
      {"music_hub", &MusicHub},         // the hub's music
      {"results_win", &ResultsWin},     // the result board of a won race
      {"results_lose", &ResultsLose},   // the result board of a race not won
  }};
  return recipes;
}

}  // namespace

const std::vector<std::string>& Synth::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& r : Recipes()) out.emplace_back(r.name);
    return out;
  }();
  return names;
}

AudioClipRef Synth::Build(std::string_view name) {
  for (const Recipe& r : Recipes())
    if (name == r.name) return MakeClip(name, r.make());
  return nullptr;
}

AudioClipRef Synth::ClipByName(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  AudioClipRef clip = Build(name);
  if (clip) clips_.emplace(std::string(name), clip);
  return clip;
}

int Synth::ForgetUnused() {
  int forgotten = 0;
  for (auto it = clips_.begin(); it != clips_.end();)
    if (it->second.use_count() == 1) {
      it = clips_.erase(it);
      ++forgotten;
    } else {
      ++it;
    }
  return forgotten;
}

void Synth::BuildAll() {
  for (const std::string& n : Names()) ClipByName(n);
}

}  // namespace platform
