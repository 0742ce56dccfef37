// The background-music track, streamed from its file by SDL_mixer's music player: only a few
// buffers of it are decoded at any time, and a looping track joins its end to its beginning
// inside the decoder's own stream, sample for sample. Its place is counted here, one device
// buffer at a time, so that the track comes back there after its device was closed.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

struct _Mix_Music;

namespace tk {
class AssetFolder;
}

namespace tk::sdl {

// The sample format of the open audio device.
struct DeviceFormat {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  bool operator==(const DeviceFormat&) const = default;
  Uint32 frameBytes() const { return Uint32(SDL_AUDIO_BITSIZE(format) / 8 * channels); }
};
DeviceFormat openDeviceFormat();

// The output device the mixer opened (0 when none is open).
SDL_AudioDeviceID mixerDevice();

class StreamedMusic {
 public:
  // Opens the track on the open device, not yet sounding; nullptr, with the file reported to
  // `assets`, for a file that does not open. `name` is the game's name for the track.
  static std::unique_ptr<StreamedMusic> open(const std::string& name, const std::string& path,
                                             AssetFolder& assets);
  ~StreamedMusic();
  StreamedMusic(const StreamedMusic&) = delete;
  StreamedMusic& operator=(const StreamedMusic&) = delete;

  const std::string& name() const { return name_; }

  void play(bool loop);  // from the beginning
  void pause();
  void resume();
  void stop();
  bool isPlaying() const;  // playing and not paused
  bool isPaused() const;
  double positionSeconds() const;

  // Takes the track off the device before the device closes, keeping its place and state;
  // nothing of it is touched by the audio thread then.
  void detach();
  // Puts it back on the reopened device, whatever that device's format, and sounds it from
  // its place if it was playing (a paused track waits there). A file that no longer opens is
  // logged and leaves the music silent.
  void attach();

 private:
  enum class State { Stopped, Playing, Paused };
  StreamedMusic(std::string name, std::string path, _Mix_Music* music);
  static void SDLCALL countMixed(int channel, void* stream, int len, void* self);
  void hook(_Mix_Music* music);
  void startFromPlace();

  const std::string name_;
  const std::string path_;
  // Everything below is shared with the audio thread, under its device's lock.
  _Mix_Music* music_ = nullptr;   // null while detached
  SDL_AudioDeviceID device_ = 0;  // the device it is attached to
  DeviceFormat format_;           // that device's
  Uint32 frames_ = 0;             // the track's length in device frames (0: unknown)
  State state_ = State::Stopped;
  bool loop_ = false;
  Uint32 frame_ = 0;  // the next frame to sound
};

}  // namespace tk::sdl
