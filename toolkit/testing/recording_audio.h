// An audio player that writes down every call, in order, and passes it on to a real one.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/core/audio.h"
#include "toolkit/testing/harness.h"

namespace tk::testing {

class RecordingAudioPlayer : public AudioPlayer {
 public:
  // `calls` must outlive the player; `forward` plays what was asked (SDL_mixer or silent).
  RecordingAudioPlayer(std::vector<AudioCall>* calls, std::unique_ptr<AudioPlayer> forward)
      : calls_(calls), forward_(std::move(forward)) {}

  void playBackgroundMusic(const std::string& name, bool loop) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void stopBackgroundMusic(bool releaseData) override;
  bool isBackgroundMusicPlaying() const override { return forward_->isBackgroundMusicPlaying(); }
  unsigned playEffect(const std::string& name, bool loop, float pitch, float pan,
                      float gain) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  // The device level, not a call of the game's: passed on, not written down.
  void suspend() override { forward_->suspend(); }
  void resume() override { forward_->resume(); }

  AudioPlayer& forward() { return *forward_; }

 private:
  void record(AudioCall call) { calls_->push_back(std::move(call)); }
  std::vector<AudioCall>* calls_;
  std::unique_ptr<AudioPlayer> forward_;
};

}  // namespace tk::testing
