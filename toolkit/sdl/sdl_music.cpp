#include "toolkit/sdl/sdl_music.h"

#include <SDL_mixer.h>

#include <cmath>
#include <utility>

#include "toolkit/core/files.h"
#include "toolkit/core/log.h"

namespace tk::sdl {
namespace {

// The mixer's callback runs under its device's lock, which a thread may take more than once.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

DeviceFormat openDeviceFormat() {
  DeviceFormat f;
  Mix_QuerySpec(&f.frequency, &f.format, &f.channels);
  return f;
}

SDL_AudioDeviceID mixerDevice() {
  // SDL_mixer keeps its device's id to itself; it is the one audio device this process opens.
  constexpr SDL_AudioDeviceID kMostDevices = 16;  // SDL's own limit
  for (SDL_AudioDeviceID id = 1; id <= kMostDevices; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  return 0;
}

std::unique_ptr<StreamedMusic> StreamedMusic::open(const std::string& name, const std::string& path,
                                                   AssetFolder& assets) {
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (!music) {
    assets.reportBad(path, Mix_GetError());
    return nullptr;
  }
  return std::unique_ptr<StreamedMusic>(new StreamedMusic(name, path, music));
}

StreamedMusic::StreamedMusic(std::string name, std::string path, Mix_Music* music)
    : name_(std::move(name)), path_(std::move(path)) {
  hook(music);
}

StreamedMusic::~StreamedMusic() { detach(); }

void StreamedMusic::hook(Mix_Music* music) {
  format_ = openDeviceFormat();
  const double seconds = Mix_MusicDuration(music);
  frames_ = seconds > 0 ? Uint32(std::lround(seconds * format_.frequency)) : 0;
  device_ = mixerDevice();
  DeviceLock lock(device_);
  music_ = music;
  Mix_RegisterEffect(MIX_CHANNEL_POST, &StreamedMusic::countMixed, nullptr, this);
}

void StreamedMusic::play(bool loop) {
  DeviceLock lock(device_);
  state_ = State::Playing;
  loop_ = loop;
  frame_ = 0;
  startFromPlace();
}

void StreamedMusic::pause() {
  DeviceLock lock(device_);
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (music_) Mix_PauseMusic();
}

void StreamedMusic::resume() {
  DeviceLock lock(device_);
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  if (music_) Mix_ResumeMusic();
}

void StreamedMusic::stop() {
  DeviceLock lock(device_);
  state_ = State::Stopped;
  frame_ = 0;
  if (music_) Mix_HaltMusic();
}

bool StreamedMusic::isPlaying() const {
  DeviceLock lock(device_);
  return state_ == State::Playing;
}

bool StreamedMusic::isPaused() const {
  DeviceLock lock(device_);
  return state_ == State::Paused;
}

double StreamedMusic::positionSeconds() const {
  DeviceLock lock(device_);
  return format_.frequency > 0 ? double(frame_) / format_.frequency : 0.0;
}

void StreamedMusic::detach() {
  if (!music_) return;
  {
    DeviceLock lock(device_);
    Mix_UnregisterEffect(MIX_CHANNEL_POST, &StreamedMusic::countMixed);
    Mix_HaltMusic();
  }
  Mix_FreeMusic(std::exchange(music_, nullptr));
  device_ = 0;
}

void StreamedMusic::attach() {
  if (music_) return;
  // The decoder converts to the format of the device it was opened on: opened again.
  Mix_Music* music = Mix_LoadMUS(path_.c_str());
  if (!music) {
    tk::log("audio: cannot open %s again (%s); the music stays silent", path_.c_str(),
            Mix_GetError());
    state_ = State::Stopped;
    frame_ = 0;
    return;
  }
  const double seconds = format_.frequency > 0 ? double(frame_) / format_.frequency : 0.0;
  hook(music);
  DeviceLock lock(device_);
  frame_ = Uint32(std::lround(seconds * format_.frequency));
  if (state_ != State::Stopped) startFromPlace();
}

// Under the device lock: starts the track at frame_, held there if it is paused.
void StreamedMusic::startFromPlace() {
  if (!music_) return;
  const double seconds = double(frame_) / format_.frequency;
  if (Mix_FadeInMusicPos(music_, loop_ ? -1 : 1, 0, seconds) != 0) {
    tk::log("audio: cannot play %s (%s); the music stays silent", path_.c_str(), Mix_GetError());
    state_ = State::Stopped;
    frame_ = 0;
    return;
  }
  if (state_ == State::Paused) Mix_PauseMusic();
}

// On the audio thread, after each buffer is mixed: the music in it sounded whole, since the
// game's calls take the same lock as the mixing.
void SDLCALL StreamedMusic::countMixed(int, void*, int len, void* self) {
  StreamedMusic& m = *static_cast<StreamedMusic*>(self);
  if (m.state_ != State::Playing || !m.music_) return;
  if (!Mix_PlayingMusic()) {  // a track played once has ended, or its file failed
    m.state_ = State::Stopped;
    m.frame_ = 0;
    return;
  }
  m.frame_ += Uint32(len) / m.format_.frameBytes();
  if (m.frames_ > 0 && m.frame_ >= m.frames_) m.frame_ = m.loop_ ? m.frame_ % m.frames_ : 0;
}

}  // namespace tk::sdl
