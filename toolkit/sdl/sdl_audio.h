// The SDL_mixer audio player: one music track and effects on mixer channels. Names are
// asset names (resolved with tk::assetPath) or absolute paths.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/audio.h"

namespace tk::sdl {

// Opens the audio device and returns the SDL_mixer player; when the device does not open,
// logs one line and returns the silent player so the game runs on without sound.
std::unique_ptr<AudioPlayer> makeSdlAudioPlayer();

// While the game is in the background the audio device is closed, so that no audio thread
// runs. Reopening brings back the music at its place and the effects that were sounding,
// paused or playing as they were left; a device that does not reopen leaves the game silent,
// with one log line. Both act on the SDL_mixer player, if there is one.
void closeAudioDeviceForBackground();
void reopenAudioDeviceForForeground();

// What the SDL_mixer player sounds, for tests and the log.
struct AudioSnapshot {
  bool deviceOpen = false;
  bool musicPlaying = false;
  bool musicPaused = false;
  double musicSeconds = 0;
  std::vector<double> playingEffectSeconds;  // where each sounding effect is
  std::vector<double> pausedEffectSeconds;
};
AudioSnapshot audioSnapshot();

}  // namespace tk::sdl
