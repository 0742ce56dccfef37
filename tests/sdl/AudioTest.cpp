// The SDL_mixer player on the dummy driver: music, effects, the device suspended in the
// background (and closed in a long one), its silent fallback, and the harness's recording.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "desktop/runner.h"
#include "fixtures.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/log.h"
#include "toolkit/core/scene.h"
#include "toolkit/sdl/delayed_task.h"
#include "toolkit/sdl/input.h"
#include "toolkit/sdl/sdl_audio.h"
#include "toolkit/testing/harness.h"

using tk::testing::AudioCall;
using tk::testing::Harness;

namespace {

using tk::sdl::audioSnapshot;

// Waits for the dummy driver's audio thread to get that far (the test's timeout bounds it).
template <class Done>
void waitFor(Done done) {
  while (!done()) std::this_thread::yield();
}

// The audio threads of this process: SDL names them SDLAudio...
int audioThreads() {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    n += name.starts_with("SDLAudio");
  }
  return n;
}

// A 16-bit mono WAV at the device's rate, holding exactly these samples.
void writeWav(const sdltest::TempDir& dir, const std::string& name,
              const std::vector<std::int16_t>& pcm) {
  const std::uint32_t rate = 44100, bytes = std::uint32_t(pcm.size() * 2);
  std::ofstream out(dir.file(name), std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
  out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out.write("data", 4), u32(bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

// The player's output (the mixer's, through its limiter), both channels, from just before
// `start` runs until `samples` of it have been mixed.
template <class Start>
std::vector<float> captureMix(std::size_t samples, Start start) {
  struct Capture {
    std::mutex mutex;
    std::vector<float> out;
  } capture;
  Mix_SetPostMix(
      [](void* arg, Uint8* stream, int len) {
        auto& c = *static_cast<Capture*>(arg);
        const auto* s = reinterpret_cast<const float*>(stream);
        std::lock_guard lock(c.mutex);
        c.out.insert(c.out.end(), s, s + len / int(sizeof(float)));
      },
      &capture);
  start();
  waitFor([&] {
    std::lock_guard lock(capture.mutex);
    return capture.out.size() >= samples;
  });
  Mix_SetPostMix(nullptr, nullptr);
  return std::move(capture.out);
}

// How many of `count` samples of `out`, from `start` on and `stride` apart, are further than
// `tolerance` from the track played over and over. The mixer adds in floats and the limiter
// passes a sound that stays below its ceiling untouched, so a gap, a lost buffer or a gain
// that is not quite 1 all show.
std::size_t offTrack(const std::vector<float>& out, std::size_t start, std::size_t stride,
                     const float* track, std::size_t trackSamples, std::size_t count,
                     float tolerance = 0) {
  std::size_t wrong = 0;
  for (std::size_t k = 0; k < count; ++k)
    wrong += std::abs(out[start + k * stride] - track[k % trackSamples]) > tolerance;
  return wrong;
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : harness(Harness::Options{.assetRoot = dir.path().string(), .mixer = false}) {}
  tk::AssetFolder& assets() { return harness.director().assets(); }  // at `dir`

  sdltest::TempDir dir;
  Harness harness;  // records the log; its own calls go to the silent player
};

TEST_F(AudioTest, MusicPlaysPausesResumesAndRunsOn) {
  sdltest::writeToneWav(dir, "tune.wav", 2.0f);
  auto player = tk::sdl::makeSdlAudioPlayer(assets());
  player->playBackgroundMusic("tune.wav", true);
  EXPECT_TRUE(player->isBackgroundMusicPlaying());
  player->pauseBackgroundMusic();
  EXPECT_FALSE(player->isBackgroundMusicPlaying());
  player->resumeBackgroundMusic();
  EXPECT_TRUE(player->isBackgroundMusicPlaying());
  player->playBackgroundMusic("tune.wav", true);  // the same track: runs on
  EXPECT_TRUE(player->isBackgroundMusicPlaying());
  player->stopBackgroundMusic(false);
  EXPECT_FALSE(player->isBackgroundMusicPlaying());
  player->playBackgroundMusic("tune.wav", true);  // still loaded: plays again
  EXPECT_TRUE(player->isBackgroundMusicPlaying());
  player->stopBackgroundMusic(true);
  EXPECT_FALSE(player->isBackgroundMusicPlaying());
  EXPECT_TRUE(harness.logLines().empty()) << harness.logLines().front();
}

TEST_F(AudioTest, EffectsPlayAndPitchIsReportedOnce) {
  sdltest::writeToneWav(dir, "tap.wav", 0.2f);
  auto player = tk::sdl::makeSdlAudioPlayer(assets());
  // More effects than the mixer has channels at first: each still sounds.
  for (int i = 0; i < 20; ++i)
    EXPECT_NE(player->playEffect("tap.wav", i == 0, 1.0f, -0.5f + i * 0.05f, 0.8f), 0u);
  player->pauseAllEffects();
  player->resumeAllEffects();
  player->stopAllEffects();
  EXPECT_TRUE(harness.logLines().empty());
  player->playEffect("tap.wav", false, 2.0f, 0, 1);
  player->playEffect("tap.wav", false, 0.5f, 0, 1);
  EXPECT_EQ(harness.logCount("pitch"), 1u);
}

TEST_F(AudioTest, MissingSoundFilesAreLoggedOnceAndPlayNothing) {
  auto player = tk::sdl::makeSdlAudioPlayer(assets());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(player->playEffect("Bell.mp3", false, 1, 0, 1), 0u);
    player->playBackgroundMusic("news_intro.mp3", true);
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    player->pauseBackgroundMusic();
    player->resumeBackgroundMusic();
  }
  EXPECT_EQ(harness.logCount(dir.file("Bell.mp3")), 1u);
  EXPECT_EQ(harness.logCount(dir.file("news_intro.mp3")), 1u);
}

// A page streams the music in after its first frame: the track asked for before it is there
// waits, follows the game's pause, resume and stop, and starts once the page says files arrived.
TEST_F(AudioTest, MusicAskedForBeforeItsFileArrivesStartsWhenItComes) {
  struct Case {
    const char* name;
    void (*meanwhile)(tk::AudioPlayer&);
    bool playing, paused;  // once the file is there
  };
  const Case cases[] = {
      {"asked for", [](tk::AudioPlayer&) {}, true, false},
      {"then paused", [](tk::AudioPlayer& p) { p.pauseBackgroundMusic(); }, false, true},
      {"then paused and resumed",
       [](tk::AudioPlayer& p) {
         p.pauseBackgroundMusic();
         p.resumeBackgroundMusic();
       },
       true, false},
      {"then stopped", [](tk::AudioPlayer& p) { p.stopBackgroundMusic(false); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assets().setArriving({"tune.wav"});
    auto player = tk::sdl::makeSdlAudioPlayer(assets());
    player->playBackgroundMusic("tune.wav", true);
    c.meanwhile(*player);
    tk::sdl::startArrivedMusic();  // another package came, not the music
    EXPECT_FALSE(audioSnapshot().musicPlaying || audioSnapshot().musicPaused);

    sdltest::writeToneWav(dir, "tune.wav", 1.0f);
    tk::sdl::startArrivedMusic();
    EXPECT_EQ(audioSnapshot().musicPlaying, c.playing);
    EXPECT_EQ(audioSnapshot().musicPaused, c.paused);
    std::filesystem::remove(dir.file("tune.wav"));
  }
  assets().setArriving({});
  EXPECT_TRUE(harness.logLines().empty()) << harness.logLines().front();
}

TEST_F(AudioTest, FallsBackSilentWhenTheDeviceDoesNotOpen) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  auto player = tk::sdl::makeSdlAudioPlayer(assets());
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  sdltest::writeToneWav(dir, "tap.wav", 0.1f);
  ASSERT_TRUE(player);
  EXPECT_EQ(harness.logCount("audio"), 1u);
  player->playBackgroundMusic("tap.wav", true);
  EXPECT_FALSE(player->isBackgroundMusicPlaying());
  EXPECT_EQ(player->playEffect("tap.wav", false, 1, 0, 1), 0u);
  player->stopAllEffects();
  EXPECT_EQ(harness.logLines().size(), 1u);
}

// A looping track joins its end to its beginning sample for sample; without looping it ends.
TEST_F(AudioTest, MusicLoopsWithoutAGapAndEndsWithoutLoop) {
  std::vector<std::int16_t> track(3000);
  for (std::size_t i = 0; i < track.size(); ++i) track[i] = std::int16_t(100 + (i * 37) % 20000);
  writeWav(dir, "loop.wav", track);
  std::vector<float> expected(track.size());
  for (std::size_t i = 0; i < track.size(); ++i) expected[i] = float(track[i]) / 32768;
  auto player = tk::sdl::makeSdlAudioPlayer(assets());
  const std::vector<float> out = captureMix(2 * (5 * track.size() + 4096),
                                            [&] { player->playBackgroundMusic("loop.wav", true); });

  // The left channel, from the track's first sample on.
  const std::size_t start = std::size_t(
      std::find_if(out.begin(), out.end(), [](auto v) { return v != 0; }) - out.begin());
  ASSERT_EQ(start % 2, 0u);
  ASSERT_LT(start + 2 * 4 * track.size(), out.size());
  EXPECT_EQ(offTrack(out, start, 2, expected.data(), expected.size(), 4 * expected.size()), 0u)
      << "the output is not the track over and over";

  player->playBackgroundMusic("loop.wav", false);  // running on: the request changes nothing
  player->stopBackgroundMusic(false);
  player->playBackgroundMusic("loop.wav", false);
  waitFor([&] { return !player->isBackgroundMusicPlaying(); });
  EXPECT_FALSE(audioSnapshot().musicPaused);
}

// The game's own track, streamed, across two of its loop's joins: the track decoded whole,
// over and over. SDL's disk driver mixes it as fast as it can.
TEST_F(AudioTest, TheTitleMusicLoopsWithoutAGap) {
  const std::string path = NINEPIECE_ASSET_DIR "/news_intro.mp3";
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
  auto player = tk::sdl::makeSdlAudioPlayer(assets());
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  Mix_Chunk* whole = Mix_LoadWAV(path.c_str());
  ASSERT_NE(whole, nullptr);
  const auto* track = reinterpret_cast<const float*>(whole->abuf);
  const std::size_t samples = whole->alen / sizeof(float);  // both channels
  SDL_AudioSpec written;
  Uint8* loop = nullptr;
  Uint32 loopBytes = 0;
  ASSERT_NE(SDL_LoadWAV(ASSET_WORK_DIR "/news_intro.wav", &written, &loop, &loopBytes), nullptr);
  SDL_FreeWAV(loop);
  const std::size_t loopFrames = loopBytes / 2;  // 16-bit mono
  ASSERT_EQ(samples, 2 * loopFrames)
      << "the track is the mono loop it was made from exactly, with no encoder delay or padding";

  const std::size_t lead = 1 << 16;  // the buffers mixed before the track began, at most
  const std::vector<float> out =
      captureMix(2 * samples + 2 * lead, [&] { player->playBackgroundMusic(path, true); });

  // Where the track begins: its first nonzero sample.
  auto firstSound = [](const float* from, const float* to) {
    return std::size_t(std::find_if(from, to, [](float v) { return v != 0; }) - from);
  };
  const std::size_t quiet = firstSound(track, track + samples);
  const std::size_t start = firstSound(out.data(), out.data() + lead + quiet) - quiet;
  ASSERT_LT(start, lead);
  // The MP3 decoder, started again at a join, may round a sample one 16-bit step the other way.
  EXPECT_EQ(offTrack(out, start, 1, track, samples, 2 * samples + lead, 1.0f / 32768), 0u)
      << "the output is not the track over and over";
  Mix_FreeChunk(whole);
  player.reset();
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
}

// What sounds at the moment the game goes to the background (what the application does
// is up to it: the player only suspends and resumes the device), and how long it stays.
struct AwayCase {
  const char* name;
  bool music = false;  // the track was started ...
  bool pauseMusic = false;
  bool stopMusic = false;
  bool effect = false;  // a long effect was started ...
  bool pauseEffects = false;
};

void PrintTo(const AwayCase& c, std::ostream* out) { *out << c.name; }

class AudioAway : public AudioTest,
                  public ::testing::WithParamInterface<std::tuple<AwayCase, bool>> {};

TEST_P(AudioAway, SuspendHoldsEverythingAndResumeBringsItBackWhereItWas) {
  const auto& [c, longBackground] = GetParam();
  sdltest::writeToneWav(dir, "tune.wav", 4.0f);
  sdltest::writeToneWav(dir, "chime.wav", 3.0f);
  // A long background is one that outlasts the close delay; a short one never reaches it.
  auto player = tk::sdl::makeSdlAudioPlayer(
      assets(), longBackground ? std::chrono::milliseconds(0) : std::chrono::hours(1));
  if (c.music) {
    player->playBackgroundMusic("tune.wav", true);
    waitFor([] { return audioSnapshot().musicSeconds > 0.2; });
  }
  if (c.effect) {
    ASSERT_NE(player->playEffect("chime.wav", false, 1, 0, 1), 0u);
    waitFor([] {
      const auto s = audioSnapshot();
      return !s.playingEffectSeconds.empty() && s.playingEffectSeconds[0] > 0.2;
    });
  }
  if (c.pauseMusic) player->pauseBackgroundMusic();
  if (c.stopMusic) player->stopBackgroundMusic(false);
  if (c.pauseEffects) player->pauseAllEffects();
  waitFor([] { return audioThreads() >= 1; });  // the thread names itself once it runs

  player->suspend();
  const auto before = audioSnapshot();  // held from the suspend on
  ASSERT_TRUE(before.suspended);
  EXPECT_EQ(player->playEffect("chime.wav", false, 1, 0, 1), 0u)
      << "nothing new sounds in the background";
  if (longBackground) {
    waitFor([] { return !audioSnapshot().deviceOpen; });
    EXPECT_EQ(audioThreads(), 0);
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // a few of the device's buffers
  }
  const auto away = audioSnapshot();
  EXPECT_EQ(away.deviceOpen, !longBackground);
  EXPECT_EQ(away.musicSeconds, before.musicSeconds) << "the music stood still";
  ASSERT_EQ(away.playingEffectSeconds.size(), before.playingEffectSeconds.size());
  for (std::size_t i = 0; i < away.playingEffectSeconds.size(); ++i)
    EXPECT_NEAR(away.playingEffectSeconds[i], before.playingEffectSeconds[i], 1.0 / 44100)
        << "the effect stood still";

  player->resume();
  const auto back = audioSnapshot();
  EXPECT_TRUE(back.deviceOpen);
  EXPECT_FALSE(back.suspended);
  waitFor([] { return audioThreads() >= 1; });
  // Whatever was playing plays on from where it was; what was paused waits at its place.
  EXPECT_EQ(back.musicPlaying, before.musicPlaying);
  EXPECT_EQ(back.musicPaused, before.musicPaused);
  if (before.musicPlaying) {
    EXPECT_GE(back.musicSeconds, before.musicSeconds);
    EXPECT_LT(back.musicSeconds, before.musicSeconds + 0.5);
  } else {
    EXPECT_EQ(back.musicSeconds, before.musicSeconds);
  }
  ASSERT_EQ(back.pausedEffectSeconds.size(), before.pausedEffectSeconds.size());
  for (std::size_t i = 0; i < back.pausedEffectSeconds.size(); ++i)
    EXPECT_NEAR(back.pausedEffectSeconds[i], before.pausedEffectSeconds[i], 1.0 / 44100);
  ASSERT_EQ(back.playingEffectSeconds.size(), before.playingEffectSeconds.size());
  for (std::size_t i = 0; i < back.playingEffectSeconds.size(); ++i) {
    EXPECT_GE(back.playingEffectSeconds[i], before.playingEffectSeconds[i] - 1.0 / 44100);
    EXPECT_LT(back.playingEffectSeconds[i], before.playingEffectSeconds[i] + 0.5);
  }

  // The application's own resume goes on from there.
  player->resumeBackgroundMusic();
  player->resumeAllEffects();
  const auto resumed = audioSnapshot();
  EXPECT_EQ(resumed.musicPlaying, c.music && !c.stopMusic);
  EXPECT_GE(resumed.musicSeconds, before.musicSeconds);
  EXPECT_TRUE(resumed.pausedEffectSeconds.empty());
  ASSERT_EQ(resumed.playingEffectSeconds.size(), std::size_t(c.effect));
  if (c.effect) {
    EXPECT_GE(resumed.playingEffectSeconds[0], 0.2);
  }
  // Only a long background closes and reopens the device.
  EXPECT_EQ(harness.logCount("audio: device"), longBackground ? 2u : 0u);
  EXPECT_EQ(harness.logLines().size(), longBackground ? 2u : 0u) << harness.logLines().back();
}

INSTANTIATE_TEST_SUITE_P(
    States, AudioAway,
    ::testing::Combine(
        ::testing::Values(AwayCase{"nothing"}, AwayCase{"music_playing", true},
                          AwayCase{"music_paused", true, true},
                          AwayCase{"music_stopped", true, false, true},
                          AwayCase{"effect_playing", false, false, false, true},
                          AwayCase{"effect_paused", false, false, false, true, true},
                          // The sound switch off: the screens paused it all; nothing may start.
                          AwayCase{"sound_off", true, true, false, true, true}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_long" : "_short");
    });

// The application is told first and pauses the sound, then the device is suspended; the
// device is resumed before the application resumes, so its calls reach a live mixer. Either
// way round, the frame thread never waits for the device.
TEST(AudioLifecycle, DeliveredBackgroundPausesThenSuspendsAndForegroundResumesThenPlays) {
  sdltest::TempDir dir;
  sdltest::writeToneWav(dir, "tune.wav", 4.0f);
  sdltest::writeToneWav(dir, "chime.wav", 3.0f);
  Harness harness(Harness::Options{.assetRoot = dir.path().string()});
  struct SoundApp : sdltest::ProbeApp {
    void applicationDidEnterBackground(tk::Director& director) override {
      ProbeApp::applicationDidEnterBackground(director);
      suspendedAtPause = audioSnapshot().suspended;
      director.audio().pauseBackgroundMusic();
      director.audio().pauseAllEffects();
    }
    void applicationWillEnterForeground(tk::Director& director) override {
      ProbeApp::applicationWillEnterForeground(director);
      suspendedAtResume = audioSnapshot().suspended;
      director.audio().resumeBackgroundMusic();
      director.audio().resumeAllEffects();
    }
    bool suspendedAtPause = true, suspendedAtResume = true;
  };
  SoundApp* app = tk::Application::install(std::make_unique<SoundApp>());
  ASSERT_TRUE(harness.launch());
  tk::Director& director = harness.director();
  director.audio().playBackgroundMusic("tune.wav", true);
  director.audio().playEffect("chime.wav", false, 1, 0, 1);
  waitFor([] {
    const auto s = audioSnapshot();
    return s.musicSeconds > 0.2 && !s.playingEffectSeconds.empty() &&
           s.playingEffectSeconds[0] > 0.2;
  });

  auto event = [](tk::sdl::InputEvent::Kind kind) {
    tk::sdl::InputEvent e;
    e.kind = kind;
    return e;
  };
  EXPECT_TRUE(tk::sdl::deliver(event(tk::sdl::InputEvent::Kind::Background), director, app));
  const auto away = audioSnapshot();
  EXPECT_FALSE(app->suspendedAtPause);
  EXPECT_TRUE(away.suspended);
  EXPECT_TRUE(away.deviceOpen) << "a background only just begun keeps the device";
  ASSERT_EQ(away.pausedEffectSeconds.size(), 1u);

  EXPECT_TRUE(tk::sdl::deliver(event(tk::sdl::InputEvent::Kind::Foreground), director, app));
  const auto back = audioSnapshot();
  EXPECT_FALSE(app->suspendedAtResume);
  EXPECT_TRUE(back.musicPlaying);
  EXPECT_GE(back.musicSeconds, away.musicSeconds);
  ASSERT_EQ(back.playingEffectSeconds.size(), 1u);
  EXPECT_GE(back.playingEffectSeconds[0], away.pausedEffectSeconds[0] - 1.0 / 44100);
  EXPECT_EQ(app->calls,
            (std::vector<std::string>{"initSurfaceAttributes", "applicationDidFinishLaunching",
                                      "background", "foreground"}));
  EXPECT_EQ(harness.logCount("audio:"), 0u);
}

// A window manager's minimise and restore, as the desktop runner receives them.
void pushWindowEvent(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

// 200 quick trips to the background and back, a few a frame, through the desktop runner and
// its input translator: the device is never closed, the frame loop goes straight on after
// the last one, and the music plays on from where it was.
TEST(AudioLifecycle, TwoHundredQuickFlipsThroughTheRunnerKeepTheDeviceAndTheMusic) {
  sdltest::TempDir dir;
  sdltest::writeToneWav(dir, "tune.wav", 4.0f);
  struct FlippingApp : sdltest::ProbeApp {
    bool applicationDidFinishLaunching(tk::Director& director) override {
      ProbeApp::applicationDidFinishLaunching(director);
      director.audio().playBackgroundMusic("tune.wav", true);
      director.runningScene()->scheduleUpdate([this](float) { frame(); });
      return true;
    }
    // The game's own calls with the sound on.
    void applicationDidEnterBackground(tk::Director& director) override {
      ProbeApp::applicationDidEnterBackground(director);
      director.audio().pauseBackgroundMusic();
      director.audio().pauseAllEffects();
    }
    void applicationWillEnterForeground(tk::Director& director) override {
      ProbeApp::applicationWillEnterForeground(director);
      director.audio().resumeBackgroundMusic();
      director.audio().resumeAllEffects();
    }
    void frame() {
      const auto sound = audioSnapshot();
      if (sound.musicSeconds < 0.1) return;  // the track has begun to sound
      if (flipsSent < 200) {
        for (int i = 0; i < 5; ++i, ++flipsSent) {
          pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
          pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        }
        return;
      }
      if (framesAfter++ == 0) musicAfterFlips = sound.musicSeconds;
      if (sound.musicSeconds > musicAfterFlips + 0.2) {
        musicAtEnd = sound;
        tk::sdl::quit();
      }
    }
    int flipsSent = 0;
    int framesAfter = 0;
    double musicAfterFlips = 0;
    tk::sdl::AudioSnapshot musicAtEnd;
  };
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // as the harness does: never a sound card
  std::vector<std::string> log;
  tk::setLogSink([&](const std::string& line) { log.push_back(line); });
  tk::setLogToStderr(false);
  auto* app = tk::Application::install(std::make_unique<FlippingApp>());
  tk::sdl::RunOptions options;
  options.frame = {600, 800};
  options.assetRoot = dir.path().string();
  options.quitAfterSeconds = 20;  // a safety net far beyond the run's length

  EXPECT_EQ(tk::sdl::runApplication(options), 0);
  EXPECT_EQ(app->flipsSent, 200);
  EXPECT_EQ(std::count(app->calls.begin(), app->calls.end(), "background"), 200);
  EXPECT_EQ(std::count(app->calls.begin(), app->calls.end(), "foreground"), 200);
  EXPECT_GT(app->framesAfter, 1) << "the frame loop went on after the flips";
  EXPECT_TRUE(app->musicAtEnd.musicPlaying);
  EXPECT_GT(app->musicAtEnd.musicSeconds, app->musicAfterFlips) << "the music plays on";
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(), [](const auto& l) { return l.starts_with("audio:"); }),
      0)
      << "no flip closed the device";
  tk::setLogSink({});
  tk::setLogToStderr(true);
  tk::Application::destroyInstance();
}

// A device that does not come back leaves the game silent, with one line, and every call
// harmless from then on.
TEST_F(AudioTest, ADeviceThatDoesNotReopenLeavesTheGameSilent) {
  sdltest::writeToneWav(dir, "tune.wav", 2.0f);
  auto player = tk::sdl::makeSdlAudioPlayer(assets(), std::chrono::milliseconds(0));
  player->playBackgroundMusic("tune.wav", true);
  player->playEffect("tune.wav", false, 1, 0, 1);
  player->suspend();
  waitFor([] { return !audioSnapshot().deviceOpen; });
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  player->resume();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  EXPECT_EQ(harness.logCount("did not reopen"), 1u);
  EXPECT_FALSE(audioSnapshot().deviceOpen);
  EXPECT_EQ(audioThreads(), 0);

  player->resumeBackgroundMusic();
  player->resumeAllEffects();
  player->playBackgroundMusic("tune.wav", true);
  EXPECT_FALSE(player->isBackgroundMusicPlaying());
  EXPECT_EQ(player->playEffect("tune.wav", false, 1, 0, 1), 0u);
  player->suspend();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the close delay
  player->resume();
  EXPECT_EQ(harness.logCount("audio:"), 2u);  // closed once, and the failure
}

// Called off while its task runs, the countdown waits for the task to finish: a resume waits
// for a close under way before it reopens the device.
TEST(DelayedTask, CancelWaitsForATaskUnderWay) {
  std::atomic<int> runs{0};
  std::atomic<bool> started{false}, release{false};
  tk::sdl::DelayedTask task([&] {
    started = true;
    waitFor([&] { return release.load(); });
    ++runs;
  });
  task.arm(std::chrono::milliseconds(0));
  waitFor([&] { return started.load(); });
  std::atomic<bool> cancelled{false};
  std::thread resumer([&] {
    task.cancel();
    cancelled = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(cancelled) << "the cancel did not wait for the task under way";
  release = true;
  resumer.join();
  EXPECT_EQ(runs, 1);
}

// The harness writes down every call in order and still plays it through SDL_mixer.
TEST(HarnessAudio, RecordsEveryCallInOrder) {
  sdltest::TempDir dir;
  sdltest::writeToneWav(dir, "tune.wav", 1.0f);
  Harness harness(Harness::Options{.assetRoot = dir.path().string()});
  tk::AudioPlayer& audio = harness.director().audio();
  audio.playBackgroundMusic("tune.wav", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  audio.resumeBackgroundMusic();
  audio.playEffect("tune.wav", false, 1.0f, 0.25f, 0.5f);
  audio.pauseAllEffects();
  audio.resumeAllEffects();
  audio.stopAllEffects();
  audio.stopBackgroundMusic(true);

  auto call = [](std::string op, std::string file = "", bool loop = false) {
    AudioCall c;
    c.op = std::move(op);
    c.file = std::move(file);
    c.loop = loop;
    return c;
  };
  AudioCall effect = call("playEffect", "tune.wav");
  effect.pitch = 1.0f, effect.pan = 0.25f, effect.gain = 0.5f;
  EXPECT_EQ(
      harness.audioCalls(),
      (std::vector<AudioCall>{call("playBackgroundMusic", "tune.wav", true),
                              call("pauseBackgroundMusic"), call("resumeBackgroundMusic"), effect,
                              call("pauseAllEffects"), call("resumeAllEffects"),
                              call("stopAllEffects"), call("stopBackgroundMusic", "", true)}));
  harness.clearAudio();
  EXPECT_TRUE(harness.audioCalls().empty());
}

}  // namespace
