// The background-music track decoded once into the audio device's format, on a worker thread,
// and played from memory through SDL_mixer's music hook: a buffer of music costs one copy, and
// a looping track joins its end to its beginning sample for sample.
#pragma once

#include <SDL.h>

#include <mutex>
#include <string>
#include <thread>

struct Mix_Chunk;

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

class DecodedMusic {
 public:
  // Starts decoding the file for the open device; until it is decoded, playing holds at the
  // beginning. `name` is the game's name for the track.
  DecodedMusic(std::string name, std::string path);
  ~DecodedMusic();  // waits for the decoding
  DecodedMusic(const DecodedMusic&) = delete;
  DecodedMusic& operator=(const DecodedMusic&) = delete;

  const std::string& name() const { return name_; }

  void play(bool loop);  // from the beginning
  void pause();
  void resume();
  void stop();
  bool isPlaying() const;  // playing and not paused
  bool isPaused() const;
  double positionSeconds() const;
  // Logs, once, a track that did not decode; the worker cannot log itself.
  void reportFailure();

  // Hooks the track into the open mixer, or takes it out (before the device closes or the
  // track goes); with the hook out nothing of the track is touched by the audio thread.
  void attach();
  void detach();
  // Waits for the decoding; then, if the reopened device has another format, decodes again
  // for it, keeping the position.
  void matchDevice();

 private:
  enum class State { Stopped, Playing, Paused };
  static void SDLCALL mixInto(void* self, Uint8* stream, int len);
  void startDecoding(double resumeSeconds);

  const std::string name_;
  const std::string path_;
  mutable std::mutex mutex_;  // the audio thread's hook against the game's calls and the worker
  Mix_Chunk* pcm_ = nullptr;  // null until decoded
  DeviceFormat pcmFormat_;
  std::string failure_;  // why the decoding failed
  bool failureReported_ = false;
  State state_ = State::Stopped;
  bool loop_ = false;
  Uint32 frame_ = 0;  // the next frame to sound
  std::thread decoder_;
};

}  // namespace tk::sdl
