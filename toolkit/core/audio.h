// The audio player: one background-music track and any number of effects.
#pragma once

#include <memory>
#include <string>

namespace tk {

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;

  // Asking for the track that already plays lets it run on; any other request (another
  // track, or the same one after a stop) starts the file from its beginning.
  virtual void playBackgroundMusic(const std::string& name, bool loop) = 0;
  // Pause and resume keep the position.
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  // Stops the music; with `releaseData` false the decoded track stays loaded.
  virtual void stopBackgroundMusic(bool releaseData) = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;

  // Returns an id for the sounding effect (0 when nothing could be played).
  virtual unsigned playEffect(const std::string& name, bool loop, float pitch, float pan,
                              float gain) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void stopAllEffects() = 0;

  // The device beneath the game's calls, around background periods (the host's background
  // and foreground path calls these, the game never does). Suspend silences everything at
  // once; resume brings back what was sounding, where it was. Neither changes what the game
  // has playing or paused: what the game paused stays paused.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

// Plays nothing and remembers nothing: the fallback when no audio device opens.
std::unique_ptr<AudioPlayer> makeSilentAudioPlayer();

}  // namespace tk
