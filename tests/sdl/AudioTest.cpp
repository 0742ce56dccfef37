// The SDL_mixer player on the dummy driver, its silent fallback, and the harness's recording.
#include <gtest/gtest.h>

#include <SDL.h>

#include "fixtures.h"
#include "toolkit/director.h"
#include "toolkit/sdl/sdl_audio.h"
#include "toolkit/testing/harness.h"

using tk::testing::AudioCall;
using tk::testing::Harness;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : harness(Harness::Options{.assetRoot = dir.path().string(), .mixer = false}) {}
  sdltest::TempDir dir;
  Harness harness;  // records the log; its own calls go to the silent player
};

TEST_F(AudioTest, MusicPlaysPausesResumesAndRunsOn) {
  sdltest::writeToneWav(dir, "tune.wav", 2.0f);
  auto player = tk::sdl::makeSdlAudioPlayer();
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
  auto player = tk::sdl::makeSdlAudioPlayer();
  // More effects than the mixer has channels at first: each still sounds.
  for (int i = 0; i < 20; ++i) EXPECT_NE(player->playEffect("tap.wav", i == 0, 1.0f, -0.5f + i * 0.05f, 0.8f), 0u);
  player->pauseAllEffects();
  player->resumeAllEffects();
  player->stopAllEffects();
  EXPECT_TRUE(harness.logLines().empty());
  player->playEffect("tap.wav", false, 2.0f, 0, 1);
  player->playEffect("tap.wav", false, 0.5f, 0, 1);
  EXPECT_EQ(harness.logCount("pitch"), 1u);
}

TEST_F(AudioTest, MissingSoundFilesAreLoggedOnceAndPlayNothing) {
  auto player = tk::sdl::makeSdlAudioPlayer();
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

TEST_F(AudioTest, FallsBackSilentWhenTheDeviceDoesNotOpen) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  auto player = tk::sdl::makeSdlAudioPlayer();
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

// The harness writes down every call in order and still plays it through SDL_mixer.
TEST(HarnessAudio, RecordsEveryCallInOrder) {
  sdltest::TempDir dir;
  sdltest::writeToneWav(dir, "tune.wav", 1.0f);
  Harness harness(Harness::Options{.assetRoot = dir.path().string()});
  tk::AudioPlayer& audio = tk::Director::instance().audio();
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
  EXPECT_EQ(harness.audioCalls(),
            (std::vector<AudioCall>{call("playBackgroundMusic", "tune.wav", true), call("pauseBackgroundMusic"),
                                    call("resumeBackgroundMusic"), effect, call("pauseAllEffects"),
                                    call("resumeAllEffects"), call("stopAllEffects"),
                                    call("stopBackgroundMusic", "", true)}));
  harness.clearAudio();
  EXPECT_TRUE(harness.audioCalls().empty());
}

}  // namespace
