#pragma once
// Synth: the game's sounds, synthesised at load.
//
// Every sound the game plays is made here from oscillators, noise and envelopes, so the game ships
// no audio files. Synthesis is deterministic: the noise comes from a seeded generator owned by each
// clip's recipe, so the same build gives the same samples bit for bit.
//
// Clips (mono, 44.1 kHz; a clip's `length` is exactly its sample count / 44100):
//   motor           1.0 s   loop   engine hum: a 100 Hz fundamental with harmonics and a rasp of
//                                  noise on each firing; the car raises it by the source's pitch
//   skid            1.0 s   loop   tyre squeal: band-passed noise over a wavering tone
//   impact          0.3 s          thud and plastic clack of a collision
//   countdown_beep  0.25 s         the count's beep (A5)
//   countdown_go    0.6 s          the start signal, an octave higher, with a fifth
//   win             2.0 s          a rising major jingle
//   lose            2.0 s          a falling jingle that droops at the end
//   music_race      12.8 s  loop   8 bars at 150 bpm: pulse-wave melody, triangle bass, drums
//   ui_click        0.05 s         a short tick for buttons
//   siren           1.2 s   loop   the police: a wail up and down once a loop
//   agent_theme     4.0 s   loop   the agent's spy riff, 2 bars at 120 bpm
//   kid_laugh       1.5 s          the child's "ha-ha-ha", falling
//   bull_snort      0.8 s          breath through the nose over a growl
//   horse_gallop    1.0 s   loop   two strides of three hoof beats
//   tank_rumble     1.0 s   loop   a deep engine beaten by the tracks' clatter
//   whoosh          0.45 s         a thrown fire or freeze ball: a rising sweep of noise
//   fire_crackle    0.7 s          a fire ball bursting: a thump under crackling pops
//   ice_crack       0.6 s          a freeze ball shattering: glassy ringing over a crack
//   thunder_clap    1.6 s          the thunder: a sharp crack and a rolling rumble
//   nitro_start     1.2 s          the nitro firing: a whoosh rising through a narrowing band
//   nitro_loop      1.0 s   loop   the nitro burning: a deep roar with a hiss of jet
//   horse_start     1.0 s          a neigh trilling down
//   horse_loop      1.0 s   loop   a canter's three-beat hoof clops, twice a second
//   bull_start      1.2 s          a snort, then a low growling bellow
//   bull_loop       1.0 s   loop   four heavy stamps a second
//   johnwick        2.0 s          the agent's car: an engine revving under a spy chord
//   reward          1.0 s          a reward shown: a sparkling pentatonic run
//   ui_purchase     0.6 s          gold spent: a till's knock and two bell notes
//   ui_upgrade      0.7 s          a power upgraded: a climbing arpeggio
//   diamond_buy     0.9 s          diamonds: glassy bell partials shimmering down
//   car_selected    0.8 s          a car picked: an engine blip and a two-tone horn
//   wheel_tick      0.04 s         the lucky wheel passing a peg
//   wheel_stop      0.9 s          the lucky wheel at rest: "ding-ding" over a chord
//   music_hub       16.0 s  loop   8 bars at 120 bpm: a relaxed sine melody, walking bass, shaker
//   results_win     2.4 s          the result board of a won race: a brassy fanfare on a drum roll
//   results_lose    2.0 s          the result board of a race not won: a "try again" phrase
// Loops are seamless: tones run a whole number of cycles in the clip, looping noise is cross-faded
// into its own start, and the music is rendered into a circular buffer so that notes ringing past
// the end continue at the start.
//
// `Build(name)` makes a clip afresh; a `Synth` object is the game's clip library: `ClipByName`
// builds each clip once, on first request (or all at once with `BuildAll`), and hands out the same
// clip after that. An unknown name gives null.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace platform {

class Synth {
 public:
  static constexpr int kSampleRate = 44100;

  // The names of every clip this synthesiser makes, in a fixed order.
  static const std::vector<std::string>& Names();
  // A fresh clip for `name`, or null for an unknown name.
  static AudioClipRef Build(std::string_view name);

  // The library: each clip built once and kept.
  AudioClipRef ClipByName(std::string_view name);
  void BuildAll();
  // Lets go of the clips nothing else holds (the last scene's music, say); a clip asked for
  // again is built again. Returns how many were let go.
  int ForgetUnused();

 private:
  std::map<std::string, AudioClipRef, std::less<>> clips_;
};

}  // namespace platform
