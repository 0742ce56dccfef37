/*
 * Supplies a player whose calls all return at once without effect, so that Director can hold a
 * usable AudioPlayer from construction on, even when setAudio is given null.
 */
#include "toolkit/core/audio.h"

namespace tk {
namespace {

class SilentAudioPlayer : public AudioPlayer {
 public:
  void playBackgroundMusic(const std::string&, bool) override {}
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  void stopBackgroundMusic(bool) override {}
  bool isBackgroundMusicPlaying() const override { return false; }
  // 0 tells the caller that no effect is sounding.
  unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void stopAllEffects() override {}
  void suspend() override {}
  void resume() override {}
};

}  // namespace

std::unique_ptr<AudioPlayer> makeSilentAudioPlayer() {
  return std::make_unique<SilentAudioPlayer>();
}

}  // namespace tk
