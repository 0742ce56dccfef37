// A scripted sound session through the game's own audio player (SDL_mixer), for
// scripts/measure-mix. First each effect alone, then one whole loop of the music alone, then
// the music with every combination of effects the game sounds at once, timed as the game plays
// them: a tap, the pause control's double tap, the bell, a bell with a second finger's tap or
// double tap, and the last piece (bell, the fanfare 0.9 s later, a popup button's tap during
// it). Run it on SDL's disk audio driver; it then reads the device's output back and prints
// each event's peak and clipped samples, each sound's loudness, and how much of the session
// the player's limiter turned down. It fails when a sample clipped or the limiter turned the
// gain down by more than 1 dB for 2 % of the session or longer.
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=OUT.raw mix_session ASSET_DIR
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/SharedAssets.h"
#include "toolkit/core/files.h"
#include "toolkit/sdl/sdl_audio.h"

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr long kDeviceFrames = 2048;  // the player's buffer: an effect starts within one

enum class Sound { Tap, DoubleTap, Bell, Fanfare, Music };

struct Call {
  double after;  // seconds after the event's first call
  Sound sound;
};

struct Event {
  std::string label;
  std::vector<Call> calls;
  double seconds;  // how long the event's window lasts after its last call
  bool solo;       // an effect alone, before the music starts: gives the sound's loudness
};

// What the output file holds: interleaved float stereo frames, as the mixer hands them to the
// device (which, taking 16 bits, would saturate at full scale).
struct Output {
  std::vector<float> samples;
  long frames() const { return long(samples.size() / kChannels); }
};

Output readOutput(const std::string& path) {
  Output out;
  std::ifstream in(path, std::ios::binary);
  in.seekg(0, std::ios::end);
  out.samples.resize(std::size_t(in.tellg()) / sizeof(float));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out.samples.data()),
          std::streamsize(out.samples.size() * sizeof(float)));
  return out;
}

// K-weighting of ITU-R BS.1770 (a high shelf of +4 dB above ~1.7 kHz, then a high pass at
// ~38 Hz), designed for the output's rate.
struct Biquad {
  double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
  double operator()(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

std::vector<Biquad> kWeighting() {
  const double pi = 3.14159265358979323846;
  std::vector<Biquad> stages;
  {
    const double gain = 3.999843853973347, f = 1681.974450955533, q = 0.7071752369554196;
    const double a = std::pow(10, gain / 40), w = 2 * pi * f / kRate, alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w), s = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + s;
    stages.push_back({a * ((a + 1) + (a - 1) * c + s) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
                      a * ((a + 1) + (a - 1) * c - s) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
                      ((a + 1) - (a - 1) * c - s) / a0});
  }
  {
    const double f = 38.13547087602444, q = 0.5003270373238773;
    const double w = 2 * pi * f / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w),
                 a0 = 1 + alpha;
    stages.push_back(
        {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0});
  }
  return stages;
}

// The K-weighted power of each frame (both channels summed) of [from, to).
std::vector<double> weightedPower(const Output& out, long from, long to) {
  std::vector<Biquad> left = kWeighting(), right = kWeighting();
  std::vector<double> power;
  for (long i = std::max(0L, from); i < std::min(to, out.frames()); ++i) {
    double l = out.samples[std::size_t(i) * 2], r = out.samples[std::size_t(i) * 2 + 1];
    for (Biquad& b : left) l = b(l);
    for (Biquad& b : right) r = b(r);
    power.push_back(l * l + r * r);
  }
  return power;
}

double lufs(double meanPower) { return -0.691 + 10 * std::log10(std::max(meanPower, 1e-12)); }

// Loudness over the whole stretch, and the loudest 400 ms (momentary loudness).
struct Loudness {
  double whole, momentary;
};
Loudness loudness(const Output& out, long from, long to) {
  const std::vector<double> p = weightedPower(out, from, to);
  const std::size_t window = std::min(p.size(), std::size_t(kRate * 4 / 10));
  double sum = 0, all = 0, loudest = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    sum += p[i];
    all += p[i];
    if (i >= window) sum -= p[i - window];
    if (i + 1 >= window) loudest = std::max(loudest, sum);
  }
  return {lufs(all / double(std::max<std::size_t>(1, p.size()))),
          lufs(loudest / double(std::max<std::size_t>(1, window)))};
}

struct Peak {
  double dbfs;
  long clipped;  // frames with a channel at or past full scale: a 16-bit device saturates there
};
Peak peak(const Output& out, long from, long to) {
  double most = 0;
  long clipped = 0;
  for (long f = std::max(0L, from); f < std::min(to, out.frames()); ++f) {
    bool full = false;
    for (int c = 0; c < kChannels; ++c) {
      const double s = std::fabs(out.samples[std::size_t(f) * kChannels + std::size_t(c)]);
      most = std::max(most, s);
      full = full || s >= 1.0;
    }
    clipped += full;
  }
  return {20 * std::log10(std::max(most, 1e-9)), clipped};
}

double seconds(const tk::AssetFolder& assets, const char* name) {
  Mix_Chunk* chunk = Mix_LoadWAV(assets.path(name).c_str());
  if (!chunk) {
    std::fprintf(stderr, "mix_session: cannot load %s: %s\n", name, Mix_GetError());
    std::exit(1);
  }
  const double s = double(chunk->alen) / (kRate * kChannels * sizeof(float));
  Mix_FreeChunk(chunk);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const char* file = std::getenv("SDL_DISKAUDIOFILE");
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (argc != 2 || !file || !driver || std::string(driver) != "disk") {
    std::fprintf(stderr,
                 "usage: SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=OUT.raw mix_session ASSET_DIR\n");
    return 2;
  }
  tk::AssetFolder assets;
  assets.setRoot(argv[1]);
  std::filesystem::remove(file);
  auto player = tk::sdl::makeSdlAudioPlayer(assets);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels) || rate != kRate || channels != kChannels ||
      format != AUDIO_F32LSB) {
    std::fprintf(stderr, "mix_session: the mixer did not open as 44.1 kHz float stereo\n");
    return 1;
  }
  const double tap = seconds(assets, SOUND_TAP), bell = seconds(assets, SOUND_BELL),
               fanfare = seconds(assets, SOUND_LEVEL_COMPLETE);
  const double loop = seconds(assets, SOUND_MUSIC);

  // The session. Events over the music sit at uneven spacings, so that they meet the music at
  // many different places.
  std::vector<Event> events{
      {"tap alone", {{0, Sound::Tap}}, tap, true},
      {"double tap alone (pause)", {{0, Sound::DoubleTap}}, tap, true},
      {"bell alone", {{0, Sound::Bell}}, bell, true},
      {"fanfare alone", {{0, Sound::Fanfare}}, fanfare, true},
      {"music, one whole loop", {{0, Sound::Music}}, loop + 0.5, false},
  };
  for (int i = 0; i < 10; ++i) events.push_back({"music + tap", {{0, Sound::Tap}}, tap, false});
  for (int i = 0; i < 6; ++i)
    events.push_back({"music + double tap (pause)", {{0, Sound::DoubleTap}}, tap, false});
  for (int i = 0; i < 4; ++i) events.push_back({"music + bell", {{0, Sound::Bell}}, bell, false});
  for (int i = 0; i < 2; ++i) {
    events.push_back(
        {"music + bell + double tap", {{0, Sound::Bell}, {0.05, Sound::DoubleTap}}, bell, false});
    events.push_back({"music + tap + bell", {{0, Sound::Tap}, {0.06, Sound::Bell}}, bell, false});
    events.push_back({"music + last bell, fanfare, tap",
                      {{0, Sound::Bell}, {0.9, Sound::Fanfare}, {0.9 + 1.1, Sound::Tap}},
                      fanfare - 1.1,
                      false});
  }

  using Clock = std::chrono::steady_clock;
  auto framesWritten = [&] {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    return error ? 0L : long(bytes / (kChannels * sizeof(float)));
  };
  struct Window {
    long from, to;
  };
  std::vector<Window> windows;
  auto at = Clock::now() + std::chrono::milliseconds(500);
  double gap = 0.37;
  for (const Event& e : events) {
    long from = -1;
    for (const Call& c : e.calls) {
      std::this_thread::sleep_until(at + std::chrono::duration<double>(c.after));
      if (from < 0) from = framesWritten();
      switch (c.sound) {
        case Sound::Tap:
          player->playEffect(SOUND_TAP, false, 1.0f, 0.0f, 1.0f);
          break;
        case Sound::DoubleTap:  // the pause control and the popup it opens: two taps in one touch
          player->playEffect(SOUND_TAP, false, 1.0f, 0.0f, 1.0f);
          player->playEffect(SOUND_TAP, false, 1.0f, 0.0f, 1.0f);
          break;
        case Sound::Bell:
          player->playEffect(SOUND_BELL, false, 1.0f, 0.0f, 1.0f);
          break;
        case Sound::Fanfare:
          player->playEffect(SOUND_LEVEL_COMPLETE, false, 1.0f, 0.0f, 1.0f);
          break;
        case Sound::Music:
          player->playBackgroundMusic(SOUND_MUSIC, true);
          break;
      }
    }
    const double last = e.calls.back().after;
    const long to = framesWritten() + long((e.seconds + 0.05) * kRate) + 2 * kDeviceFrames;
    windows.push_back({from, to});
    at += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(last + e.seconds + 0.3 + gap));
    gap = gap > 0.8 ? 0.21 : gap + 0.13;
  }
  std::this_thread::sleep_until(at);
  const tk::sdl::Limiter::Activity limiter = tk::sdl::audioSnapshot().limiter;
  player.reset();  // closes the device: the file is complete

  const Output out = readOutput(file);
  std::printf("%-34s %10s %8s %9s %9s\n", "event", "at (s)", "peak", "clipped", "loudness");
  std::printf("%-34s %10s %8s %9s %9s\n", "", "", "(dBFS)", "samples", "(LUFS)");
  long clippedAll = 0;
  double effectQuietest = 0, music = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    Window w = windows[i];
    const bool isMusic = e.calls[0].sound == Sound::Music;
    if (isMusic)
      w = {w.from + kDeviceFrames,
           w.from + kDeviceFrames + long(loop * kRate)};  // exactly one loop
    const Peak p = peak(out, w.from, w.to);
    clippedAll += p.clipped;
    std::printf("%-34s %10.2f %8.1f %9ld", e.label.c_str(), double(w.from) / kRate, p.dbfs,
                p.clipped);
    if (e.solo || isMusic) {
      const Loudness l = loudness(out, w.from, w.to);
      // An effect's loudness is its loudest 400 ms; the music's is the whole loop's.
      const double level = isMusic ? l.whole : l.momentary;
      std::printf(" %9.1f", level);
      if (isMusic)
        music = level;
      else if (e.calls[0].sound != Sound::DoubleTap)
        effectQuietest = std::min(effectQuietest, level);
    }
    std::printf("\n");
  }
  const Peak whole = peak(out, 0, out.frames());
  std::printf("\nwhole session: %.1f s, peak %.1f dBFS, %ld clipped samples\n",
              double(out.frames()) / kRate, whole.dbfs, whole.clipped);
  std::printf("quietest effect (loudest 400 ms) is %.1f LU above the music (whole loop)\n",
              effectQuietest - music);
  const double limitedShare =
      double(limiter.reducedFrames) / double(std::max<std::uint64_t>(1, limiter.frames));
  std::printf(
      "limiter: down by more than %.0f dB for %.2f s of %.1f s (%.2f %%), at most %.1f dB\n",
      -tk::sdl::Limiter::kReducedDb, double(limiter.reducedFrames) / kRate,
      double(limiter.frames) / kRate, 100 * limitedShare, -limiter.deepestDb);
  return clippedAll == 0 && whole.clipped == 0 && limitedShare < 0.02 ? 0 : 1;
}
