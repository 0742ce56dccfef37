#include "music.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace assets {

// Mostly overtones: a small speaker plays the second and third and the ear hears the root.
const std::vector<Partial> kSpeakerBass{
    {1, 0.5, 0.5}, {2, 1.0, 0.35}, {3, 0.6, 0.25}, {4, 0.25, 0.15}};

namespace {

// 108 beats a minute, four to the bar: a beat is 24,500 samples exactly.
constexpr double kBeat = 60.0 / 108;
constexpr int kBeatsPerBar = 4;

// Voices. Partial decays are in seconds; high partials die first, as on struck metal or wood.
// Everything that carries the tune and the beat sits between 500 Hz and 4 kHz, where a phone
// speaker plays.
const std::vector<Partial> kMusicBox{{1, 1.0, 0.6}, {2, 0.4, 0.3}, {3, 0.2, 0.18}, {4, 0.08, 0.12}};
const std::vector<Partial> kGlockenspiel{{1, 1.0, 0.8}, {2.76, 0.2, 0.2}, {5.4, 0.05, 0.08}};
// Blown, not struck: a soft ocarina that holds its notes.
const std::vector<Partial> kOcarina{{1, 1.0, 4.0}, {2, 0.25, 2.0}, {3, 0.08, 1.2}};
const std::vector<Partial> kMarimba{{1, 1.0, 0.3}, {3.93, 0.1, 0.05}, {9.2, 0.02, 0.02}};
const std::vector<Partial> kWoodBlock{{1, 1.0, 0.015}, {1.47, 0.4, 0.008}};
// A shaker's short, dry tick.
const std::vector<Partial> kTick{{1, 1.0, 0.01}, {1.37, 0.7, 0.007}, {1.93, 0.4, 0.005}};

enum class Texture {
  Song,    // the music box over the marimba's broken chords, a wood block on the backbeat
  Calm,    // an ocarina in long notes over slow marimba chords; no percussion
  Bright,  // glockenspiel up high, chords on the off-beats, a walking bass, a shaker
};

struct Bar {
  const char* chords;        // one chord for the bar, or two for its halves: "C", "Dm G"
  const char* tune;          // note/beats, "-" a rest: "G5/.5 E5/.5 G5/1 C6/2"
  const char* descant = "";  // a glockenspiel line over the tune
};

struct Section {
  Texture texture;
  std::vector<Bar> bars;
};

// 44 bars, 98 s: the song, its second verse, a calm middle in F, a bright part up high, the
// song again with a descant and a new ending, and a turn that leads back to the start.
const std::vector<Section> kScore{
    {Texture::Song,
     {
         {"C", "G5/.5 E5/.5 G5/1 C6/1 B5/.5 A5/.5"},
         {"Am", "G5/1.5 E5/.5 A5/1 C6/1"},
         {"F", "A5/.5 C6/.5 F6/1 E6/.5 D6/.5 C6/1"},
         {"G", "D6/1.5 B5/.5 G5/2"},
         {"C", "G5/.5 E5/.5 G5/1 C6/1 D6/.5 E6/.5"},
         {"Am", "E6/1.5 D6/.5 C6/1 A5/1"},
         {"Dm G", "F6/.5 E6/.5 D6/1 B5/.5 C6/.5 D6/1"},
         {"C", "C6/3 -/.5 G5/.5"},
     }},
    {Texture::Song,
     {
         {"F", "A5/1 C6/.5 A5/.5 G5/1 F5/1"},
         {"C", "E5/.5 G5/.5 C6/1.5 E6/.5 D6/1"},
         {"Dm", "F6/1 D6/1 A5/1.5 C6/.5"},
         {"G", "B5/.5 A5/.5 G5/.5 A5/.5 B5/2"},
         {"Am", "C6/.5 E6/.5 A6/1 G6/.5 E6/.5 C6/1"},
         {"F", "D6/1 C6/.5 A5/.5 C6/2"},
         {"G", "B5/1 D6/1 G6/1 F6/1"},
         {"C", "E6/2 D6/.5 C6/.5 A5/1"},
     }},
    {Texture::Calm,
     {
         {"F", "A5/2 G5/1 F5/1"},
         {"Dm", "A5/1 D6/2 C6/1"},
         {"Bb", "D6/2 C6/1 Bb5/1"},
         {"F", "A5/3 -/1"},
         {"Gm", "Bb5/1 A5/1 G5/2"},
         {"C", "G5/1 A5/1 Bb5/1 C6/1"},
         {"Dm", "D6/2 A5/2"},
         {"G7", "B5/2 A5/1 G5/1"},
     }},
    {Texture::Bright,
     {
         {"C", "C6/.5 E6/.5 G6/.5 E6/.5 C7/1 G6/1"},
         {"G", "D6/.5 G6/.5 B6/1 A6/.5 G6/.5 D6/1"},
         {"Am", "E6/.5 A6/.5 C7/1 B6/.5 A6/.5 E6/1"},
         {"F", "F6/1 A6/1 C7/1.5 A6/.5"},
         {"C", "G6/1 E6/.5 G6/.5 C7/2"},
         {"G", "B6/.5 A6/.5 G6/1 D6/1 G6/1"},
         {"F G", "A6/.5 G6/.5 F6/1 D6/.5 E6/.5 F6/.5 D6/.5"},
         {"C", "E6/1 C6/1 -/1.5 G5/.5"},
     }},
    {Texture::Song,
     {
         {"C", "G5/.5 E5/.5 G5/1 C6/1 B5/.5 A5/.5", "E6/2 G6/2"},
         {"Am", "G5/1.5 E5/.5 A5/1 C6/1", "A6/2 E6/2"},
         {"F", "A5/.5 C6/.5 F6/1 E6/.5 D6/.5 C6/1", "C7/2 A6/2"},
         {"G", "D6/1.5 B5/.5 G5/2", "B6/2 G6/2"},
         {"C", "C6/.5 E6/.5 G6/1 E6/1 C6/1", "-/2 G6/2"},
         {"Am", "A5/.5 C6/.5 E6/1 D6/.5 C6/.5 A5/1", "C7/2 A6/2"},
         {"Dm G", "D6/1 F6/1 E6/.5 D6/.5 B5/1", "A6/2 G6/2"},
         {"C", "C6/4", "E6/1 G6/1 C7/2"},
     }},
    {Texture::Song,
     {
         {"F", "A5/1 C6/1 F6/1.5 E6/.5"},
         {"C", "E6/1 D6/.5 C6/.5 G5/2"},
         {"Dm", "D6/1 C6/.5 A5/.5 F5/1 A5/1"},
         {"G7", "B5/1 D6/1 F6/1 D6/.5 B5/.5"},
     }},
};

// Note names: "C4" is MIDI note 60 (middle C), "Bb5" 82, "F#4" 66.
int noteNumber(const char* name) {
  static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') throw std::invalid_argument(std::string("bad note ") + name);
  int step = kSteps[letter - 'A'];
  const char* rest = name + 1;
  if (*rest == '#') ++step, ++rest;
  if (*rest == 'b') --step, ++rest;
  char* end = nullptr;
  const long octave = std::strtol(rest, &end, 10);
  if (end == rest || *end != '\0') throw std::invalid_argument(std::string("bad note ") + name);
  return int(octave + 1) * 12 + step;
}

struct Tone {
  double beat;  // within the bar
  int note;     // MIDI
  double beats;
};

std::vector<Tone> parseLine(const char* line) {
  std::vector<Tone> tones;
  std::istringstream words(line);
  std::string word;
  double beat = 0;
  while (words >> word) {
    const std::size_t slash = word.find('/');
    if (slash == std::string::npos) throw std::invalid_argument("no length in \"" + word + "\"");
    const double beats = std::strtod(word.c_str() + slash + 1, nullptr);
    if (!(beats > 0)) throw std::invalid_argument("bad length in \"" + word + "\"");
    if (word.compare(0, slash, "-") != 0)
      tones.push_back({beat, noteNumber(word.substr(0, slash).c_str()), beats});
    beat += beats;
  }
  if (beat != 0 && std::abs(beat - kBeatsPerBar) > 1e-9)
    throw std::invalid_argument(std::string("not a whole bar: \"") + line + "\"");
  return tones;
}

struct Chord {
  int root, third, fifth;  // a seventh chord has its seventh in place of the fifth
};

// Root position, the root between G3 and F#4: where the bass sits and, an octave up, the
// marimba.
Chord parseChord(const std::string& name) {
  const std::size_t rootLength = name.size() > 1 && (name[1] == 'b' || name[1] == '#') ? 2 : 1;
  const int root = (noteNumber((name.substr(0, rootLength) + "4").c_str()) - 55) % 12 + 55;
  const bool minor = name.find('m') != std::string::npos;
  const bool seventh = name.find('7') != std::string::npos;
  return {root, root + (minor ? 3 : 4), root + (seventh ? 10 : 7)};
}

// A bass note no higher than F#4.
int inBassRange(int note) { return note > 66 ? note - 12 : note; }

std::vector<Chord> parseChords(const char* chords) {
  std::vector<Chord> halves;
  std::istringstream words(chords);
  std::string word;
  while (words >> word) halves.push_back(parseChord(word));
  if (halves.size() == 1) halves.push_back(halves[0]);
  if (halves.size() != 2) throw std::invalid_argument(std::string("bad chords \"") + chords + "\"");
  return halves;
}

class Player {
 public:
  explicit Player(SampleBuffer& out) : out_(out) {}

  void playBar(Texture texture, const Bar& bar, int barInPhrase, double start) {
    start_ = start;
    const std::vector<Chord> halves = parseChords(bar.chords);
    const std::vector<Tone> tune = parseLine(bar.tune);
    switch (texture) {
      case Texture::Song:
        playSong(tune, halves, barInPhrase);
        break;
      case Texture::Calm:
        playCalm(tune, halves);
        break;
      case Texture::Bright:
        playBright(tune, halves);
        break;
    }
    for (const Tone& t : parseLine(bar.descant)) note(t, kGlockenspiel, 0.11, 0.002, 0.2, 0.4);
  }

 private:
  void playSong(const std::vector<Tone>& tune, const std::vector<Chord>& halves, int barInPhrase) {
    for (const Tone& t : tune) note(t, kMusicBox, 0.30, 0.005, 0.2, 0.35);
    for (int half = 0; half < 2; ++half) {
      // The marimba's broken chord in eighths, an octave up, over the bass.
      const Chord& ch = halves[half];
      const int broken[4] = {ch.root + 12, ch.fifth + 12, ch.third + 12, ch.fifth + 12};
      for (int e = 0; e < 4; ++e)
        strike(2 * half + 0.5 * e, broken[e], kMarimba, e == 0 ? 0.13 : 0.09, 0.003, 0.4, 0.12);
      strike(2 * half, ch.root, kSpeakerBass, 0.16, 0.008, 1.1, 0.15);
    }
    // The wood block on the backbeat, a shaker between; a little fill ends each phrase.
    for (int b : {1, 3}) knock(b, 1760, kWoodBlock, 0.05);
    for (int b = 0; b < kBeatsPerBar; ++b) knock(b + 0.5, 3100, kTick, b % 2 ? 0.012 : 0.018);
    if (barInPhrase == 3) knock(3.5, 2090, kWoodBlock, 0.035);
  }

  void playCalm(const std::vector<Tone>& tune, const std::vector<Chord>& halves) {
    for (const Tone& t : tune) note(t, kOcarina, 0.12, 0.06, -0.05, 0.3, 0.003);
    for (int half = 0; half < 2; ++half) {
      // The chord rolled upwards, then its fifth once more on the next beat.
      const Chord& ch = halves[half];
      double roll = 2.0 * half;
      for (int n : {ch.root, ch.third, ch.fifth}) {
        strike(roll, n + 12, kMarimba, 0.05, 0.004, 0.5, 0.2);
        roll += 0.12;
      }
      strike(2 * half + 1, ch.fifth + 12, kMarimba, 0.035, 0.004, 0.5, 0.2);
      strike(2 * half, ch.root, kSpeakerBass, 0.08, 0.02, 1.8, 0.2);
    }
  }

  void playBright(const std::vector<Tone>& tune, const std::vector<Chord>& halves) {
    // The glockenspiel, with the music box an octave below.
    for (const Tone& t : tune) {
      note(t, kGlockenspiel, 0.24, 0.002, 0.1, 0.3);
      note({t.beat, t.note - 12, t.beats}, kMusicBox, 0.09, 0.005, 0.1, 0.25);
    }
    for (int b = 0; b < kBeatsPerBar; ++b) {
      // Bass on the beat, root and fifth in turn; the chord answers on the off-beat; the
      // shaker in eighths.
      const Chord& ch = halves[b / 2];
      strike(b, b % 2 ? inBassRange(ch.fifth) : ch.root, kSpeakerBass, 0.15, 0.006, 0.5, 0.12);
      for (int n : {ch.third, ch.fifth}) strike(b + 0.5, n + 12, kMarimba, 0.07, 0.003, 0.3, 0.1);
      knock(b, 3400, kTick, 0.028);
      knock(b + 0.5, 3400, kTick, 0.02);
    }
    for (double b : {1.5, 3.5}) knock(b, 1570, kWoodBlock, 0.045);
  }

  // A tune note: held for its length plus `overhang` seconds, then released.
  void note(const Tone& t, const std::vector<Partial>& voice, double gain, double attack,
            double overhang, double release, double vibrato = 0) {
    out_.addNote(start_ + t.beat * kBeat, noteFrequency(t.note), gain, voice, attack,
                 t.beats * kBeat + overhang, release, vibrato);
  }
  // An accompanying note `beat` beats into the bar, held `beats` beats.
  void strike(double beat, int note, const std::vector<Partial>& voice, double gain, double attack,
              double beats, double release) {
    out_.addNote(start_ + beat * kBeat, noteFrequency(note), gain, voice, attack, beats * kBeat,
                 release);
  }
  // A short knock of percussion at `frequency`.
  void knock(double beat, double frequency, const std::vector<Partial>& voice, double gain) {
    out_.addNote(start_ + beat * kBeat, frequency, gain, voice, 0.001, 0.03, 0.02);
  }

  SampleBuffer& out_;
  double start_ = 0;
};

}  // namespace

SampleBuffer playMusicScore() {
  int bars = 0;
  for (const Section& s : kScore) bars += int(s.bars.size());
  SampleBuffer music(bars * kBeatsPerBar * kBeat, true);
  Player player(music);
  int bar = 0;
  for (const Section& s : kScore)
    for (std::size_t i = 0; i < s.bars.size(); ++i, ++bar)
      player.playBar(s.texture, s.bars[i], int(i % 4), bar * kBeatsPerBar * kBeat);
  // A small room.
  music.addEcho(0.75 * kBeat, 0.2, 3);
  return music;
}

}  // namespace assets
