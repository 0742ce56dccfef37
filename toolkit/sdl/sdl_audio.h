// The SDL_mixer audio player: one music track and effects on mixer channels. Names are
// asset names (resolved with tk::assetPath) or absolute paths.
#pragma once

#include <memory>

#include "toolkit/audio.h"

namespace tk::sdl {

// Opens the audio device and returns the SDL_mixer player; when the device does not open,
// logs one line and returns the silent player so the game runs on without sound.
std::unique_ptr<AudioPlayer> makeSdlAudioPlayer();

}  // namespace tk::sdl
