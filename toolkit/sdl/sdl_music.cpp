#include "toolkit/sdl/sdl_music.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <utility>

#include "toolkit/log.h"

namespace tk::sdl {

DeviceFormat openDeviceFormat() {
  DeviceFormat f;
  Mix_QuerySpec(&f.frequency, &f.format, &f.channels);
  return f;
}

DecodedMusic::DecodedMusic(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)) {
  auto decode = [this] {
    const DeviceFormat format = openDeviceFormat();
    Mix_Chunk* pcm = Mix_LoadWAV(path_.c_str());
    std::lock_guard lock(mutex_);
    pcm_ = pcm;
    pcmFormat_ = format;
    if (!pcm) failure_ = Mix_GetError();
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  decode();  // a page without threads decodes at once
#else
  decoder_ = std::thread(decode);  // tens of milliseconds: not on the frame thread
#endif
}

DecodedMusic::~DecodedMusic() {
  if (decoder_.joinable()) decoder_.join();
  if (pcm_) Mix_FreeChunk(pcm_);
}

void DecodedMusic::play(bool loop) {
  std::lock_guard lock(mutex_);
  state_ = State::Playing;
  loop_ = loop;
  frame_ = 0;
}

void DecodedMusic::pause() {
  std::lock_guard lock(mutex_);
  if (state_ == State::Playing) state_ = State::Paused;
}

void DecodedMusic::resume() {
  std::lock_guard lock(mutex_);
  if (state_ == State::Paused) state_ = State::Playing;
}

void DecodedMusic::stop() {
  std::lock_guard lock(mutex_);
  state_ = State::Stopped;
  frame_ = 0;
}

bool DecodedMusic::isPlaying() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Playing && failure_.empty();
}

bool DecodedMusic::isPaused() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Paused;
}

double DecodedMusic::positionSeconds() const {
  std::lock_guard lock(mutex_);
  return pcm_ ? double(frame_) / pcmFormat_.frequency : 0.0;
}

void DecodedMusic::reportFailure() {
  std::string failure;
  {
    std::lock_guard lock(mutex_);
    if (failure_.empty() || failureReported_) return;
    failureReported_ = true;
    failure = failure_;
  }
  tk::log("audio: cannot decode %s (%s); the music stays silent", path_.c_str(), failure.c_str());
}

void DecodedMusic::attach() { Mix_HookMusic(&DecodedMusic::mixInto, this); }

void DecodedMusic::detach() {
  Mix_HookMusic(nullptr, nullptr);
  if (decoder_.joinable()) decoder_.join();
}

void DecodedMusic::matchDevice() {
  if (decoder_.joinable()) decoder_.join();
  const DeviceFormat now = openDeviceFormat();
  std::lock_guard lock(mutex_);
  if (!pcm_ || pcmFormat_ == now) return;
  // Rare (the system's output changed while the game was away), so decoded here.
  const double seconds = double(frame_) / pcmFormat_.frequency;
  Mix_FreeChunk(pcm_);
  pcm_ = Mix_LoadWAV(path_.c_str());
  pcmFormat_ = now;
  frame_ = pcm_ ? std::min(Uint32(seconds * now.frequency), pcm_->alen / now.frameBytes()) : 0;
  if (!pcm_) failure_ = Mix_GetError();
}

void SDLCALL DecodedMusic::mixInto(void* self, Uint8* stream, int len) {
  DecodedMusic& m = *static_cast<DecodedMusic*>(self);
  std::lock_guard lock(m.mutex_);
  if (m.state_ != State::Playing || !m.pcm_)
    return;  // the mixer has filled the buffer with silence
  const Uint32 frameBytes = m.pcmFormat_.frameBytes();
  const Uint32 frames = m.pcm_->alen / frameBytes;
  Uint32 wanted = Uint32(len) / frameBytes;
  while (wanted > 0 && m.state_ == State::Playing) {
    if (m.frame_ >= frames) {
      m.frame_ = 0;
      if (!m.loop_ || frames == 0) m.state_ = State::Stopped;
      continue;
    }
    const Uint32 n = std::min(wanted, frames - m.frame_);
    SDL_memcpy(stream, m.pcm_->abuf + std::size_t(m.frame_) * frameBytes,
               std::size_t(n) * frameBytes);
    stream += std::size_t(n) * frameBytes;
    wanted -= n;
    m.frame_ += n;
  }
}

}  // namespace tk::sdl
