// The SDL_mixer audio player: one music track and effects on mixer channels. Names are
// asset names in its director's folder or absolute paths.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "toolkit/core/audio.h"
#include "toolkit/core/files.h"
#include "toolkit/sdl/limiter.h"

namespace tk::sdl {

// How long a background lasts before the suspended player closes its audio device, so that
// no audio thread runs in a long one. A quicker trip to the background only pauses the
// device's output: closing and opening a device costs tens of milliseconds.
inline constexpr std::chrono::milliseconds kCloseDeviceAfter{2000};

// Opens the audio device and returns the SDL_mixer player; when the device does not open,
// logs one line and returns the silent player so the game runs on without sound. Everything
// it sounds goes out through a Limiter (limiter.h), 5 ms later than it was mixed.
//
// Suspended, the player pauses the device's output at once and closes the device on a
// thread of its own once `closeDeviceAfter` has passed. Resumed, it goes on where it was, or
// reopens the device and brings back the music at its place and the effects that were
// sounding, paused or playing as they were left; a device that does not reopen leaves the
// game silent, with one log line. In a browser the device is never closed: suspending stops
// the page's audio context, which runs nothing until it is resumed.
// `assets` is the folder of the director the player is for, which must outlive it.
std::unique_ptr<AudioPlayer> makeSdlAudioPlayer(
    AssetFolder& assets, std::chrono::milliseconds closeDeviceAfter = kCloseDeviceAfter);

// What the SDL_mixer player sounds, for tests and the log.
struct AudioSnapshot {
  bool deviceOpen = false;
  bool suspended = false;
  bool musicPlaying = false;
  bool musicPaused = false;
  double musicSeconds = 0;
  std::vector<double> playingEffectSeconds;  // where each sounding effect is
  std::vector<double> pausedEffectSeconds;
  Limiter::Activity limiter;  // on the output since the device last opened
};
AudioSnapshot audioSnapshot();

// Music the game asked for while its file was still on its way (AssetFolder::setArriving) waits,
// paused and resumed as the game asks; this starts it once the file is there. A page calls it
// each time files arrive.
void startArrivedMusic();

}  // namespace tk::sdl
