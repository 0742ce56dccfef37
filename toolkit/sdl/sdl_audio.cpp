#include "toolkit/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/files.h"
#include "toolkit/core/log.h"
#include "toolkit/sdl/delayed_task.h"
#include "toolkit/sdl/limiter.h"
#include "toolkit/sdl/sdl_music.h"

namespace tk::sdl {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// 2048 frames at 44.1 kHz are 46 ms: the longest a tap waits for its sound, and the audio
// thread wakes about 22 times a second.
constexpr int kBufferFrames = 2048;
constexpr int kInitialChannels = 16;

int mixerVolume(float gain) {
  return std::clamp(int(gain * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME);
}

// Opens SDL's audio and the mixer on it; on failure returns why, with nothing left open.
// The mixer works in floats, whatever the device takes: sounds that meet above full scale add
// up without clipping, and the limiter brings the sum down before SDL converts it for the
// device.
std::optional<std::string> openMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(SDL_GetError());
  if (Mix_OpenAudio(kFrequency, AUDIO_F32SYS, kOutputChannels, kBufferFrames) != 0) {
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why;
  }
  return std::nullopt;
}

void closeMixer() {
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// What one mixer channel plays, so that a sounding effect can start again where it was after
// the device has been closed. The mixer counts the bytes it takes from the chunk.
struct Voice {
  std::string path;
  bool loop = false;
  float gain = 1, pan = 0;
  Uint32 chunkBytes = 0;         // the whole effect
  Uint32 startByte = 0;          // where in it this play began
  std::atomic<Uint32> mixed{0};  // bytes mixed since, counted on the audio thread
  Mix_Chunk* tail = nullptr;     // the effect from startByte on; its data is the chunk's

  double seconds(const DeviceFormat& format) const {
    Uint32 at = startByte + mixed.load();
    if (loop && chunkBytes > 0) at %= chunkBytes;
    return double(at / format.frameBytes()) / format.frequency;
  }
};

void SDLCALL countMixed(int, void*, int len, void* voice) {
  static_cast<Voice*>(voice)->mixed += Uint32(len);
}

// On the audio thread, after everything is mixed: the whole output through the limiter.
void SDLCALL limitMix(int, void* stream, int len, void* limiter) {
  auto& l = *static_cast<Limiter*>(limiter);
  l.process(static_cast<float*>(stream),
            std::size_t(len) / (sizeof(float) * std::size_t(l.channels())));
}

// An effect off its channel: while the device is closed, and after, as long as it stays paused.
struct ParkedEffect {
  std::string path;
  bool loop;
  float gain, pan;
  double seconds;
  bool paused;
};

// A track asked for while the device was closed, or while its file was still on its way to the
// page: started when the device reopens, or when the file is there.
struct PendingMusic {
  std::string name;
  bool loop;
  bool paused = false;
};

// A page never closes its audio device. SDL's browser driver, closing one, disconnects its
// output node but leaves the node's callback in place, pointing at the freed device; once
// another device is opened the callback no longer sees that its own is gone, and an audio
// event the browser had already queued runs the mixer on freed memory.
#ifdef __EMSCRIPTEN__
constexpr bool kDeviceMayClose = false;
#else
constexpr bool kDeviceMayClose = true;
#endif

// Pauses or resumes the whole output: the mixer's callback is not called while the device is
// paused, so nothing it plays moves on. A page also suspends its audio context, so that the
// browser runs no audio callback at all; the device itself stays open for the page's life
// (see kDeviceMayClose). The context is asked for one change at a time: a resume() issued
// while its suspend() is still under way can leave the browser reporting "running" with its
// rendering stopped for good, so a page flipped back and forth in a hurry only records the
// state it wants, and each settled change starts the next one if the wish has moved since.
// A request that settles without the change (a resume() before the player's first touch,
// which the browser refuses) is not repeated: the context's own state change or the next
// touch, click or key asks again. Asking at once would spin the page's thread for ever.
void holdOutput(bool hold) {
  SDL_PauseAudioDevice(mixerDevice(), hold ? 1 : 0);
#ifdef __EMSCRIPTEN__
  // JavaScript, which the C++ format would break; the macro splits its text at any comma
  // outside parentheses.
  // clang-format off
  MAIN_THREAD_EM_ASM({
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context) return;
    var held = context.heldBySdlAudio;
    if (!held) {
      held = (context.heldBySdlAudio = {wanted: false, changing: false});
      held.settle = function() {
        if (held.changing || context.state === 'closed') return;
        if ((context.state === 'suspended') === held.wanted) return;
        var asked = held.wanted;
        held.changing = true;
        var done = function() {
          held.changing = false;
          if (held.wanted !== asked) held.settle();
        };
        (asked ? context.suspend() : context.resume()).then(done, done);
      };
      context.addEventListener('statechange', function() { held.settle(); });
      (['touchend', 'mousedown', 'keydown', 'pointerup']).forEach(function(type) {
        window.addEventListener(type, function() { held.settle(); }, true);
      });
    }
    held.wanted = !!$0;
    held.settle();
  }, int(hold));
  // clang-format on
#endif
}

class MixerAudioPlayer;
// SDL_mixer has one device: the player that holds it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
MixerAudioPlayer* live = nullptr;

// Every call takes the player's lock: in a long background the device is closed on the
// closer's thread, while the frame thread may still call in.
class MixerAudioPlayer : public AudioPlayer {
 public:
  MixerAudioPlayer(AssetFolder& assets, std::chrono::milliseconds closeAfter)
      : assets_(assets), closeAfter_(closeAfter), closer_([this] { closeInBackground(); }) {
    Mix_AllocateChannels(kInitialChannels);
    attachLimiter();
    live = this;
  }

  ~MixerAudioPlayer() override {
    closer_.cancel();
    std::lock_guard lock(mutex_);
    if (live == this) live = nullptr;
    if (device_ == Device::Open) Mix_HaltChannel(-1);
    music_.reset();
    releaseTails();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (device_ == Device::Open) closeMixer();
  }

  void playBackgroundMusic(const std::string& name, bool loop) override {
    std::lock_guard lock(mutex_);
    startMusic(name, loop);
  }

  void pauseBackgroundMusic() override {
    std::lock_guard lock(mutex_);
    pauseMusic();
  }

  void resumeBackgroundMusic() override {
    std::lock_guard lock(mutex_);
    if (music_) music_->resume();
    if (pendingMusic_) pendingMusic_->paused = false;
  }

  void stopBackgroundMusic(bool releaseData) override {
    std::lock_guard lock(mutex_);
    pendingMusic_.reset();
    if (!music_) return;
    music_->stop();
    if (releaseData) dropMusic();
  }

  bool isBackgroundMusicPlaying() const override {
    std::lock_guard lock(mutex_);
    return music_ && music_->isPlaying();
  }

  unsigned playEffect(const std::string& name, bool loop, float pitch, float pan,
                      float gain) override {
    std::lock_guard lock(mutex_);
    if (pitch != 1.0f && !pitchWarned_) {
      pitchWarned_ = true;
      tk::log("audio: pitch %.2f is not supported; effects play at pitch 1.0", pitch);
    }
    if (device_ != Device::Open || suspended_) return 0;  // nothing new sounds in the background
    const std::string path = resolve(name);
    Mix_Chunk* chunk = effect(path);
    if (!chunk || startVoice(path, chunk, 0, loop, gain, pan) < 0) return 0;
    return ++lastEffectId_;
  }

  void pauseAllEffects() override {
    std::lock_guard lock(mutex_);
    for (ParkedEffect& e : parked_) e.paused = true;
    if (device_ == Device::Open) Mix_Pause(-1);
  }

  void resumeAllEffects() override {
    std::lock_guard lock(mutex_);
    for (ParkedEffect& e : parked_) e.paused = false;
    if (device_ != Device::Open) return;
    Mix_Resume(-1);
    startParked();
  }

  void stopAllEffects() override {
    std::lock_guard lock(mutex_);
    parked_.clear();
    if (device_ == Device::Open) Mix_HaltChannel(-1);
  }

  void startArrivedMusic() {
    std::lock_guard lock(mutex_);
    if (device_ == Device::Open) startPendingMusic();
  }

  void suspend() override {
    std::lock_guard lock(mutex_);
    if (suspended_) return;
    suspended_ = true;
    if (device_ != Device::Open) return;
    holdOutput(true);
    if (kDeviceMayClose) closer_.arm(closeAfter_);
  }

  void resume() override {
    closer_.cancel();  // before the lock: a close under way takes it, and is waited for
    std::lock_guard lock(mutex_);
    if (!suspended_) return;
    suspended_ = false;
    if (device_ == Device::Closed)
      reopenDevice();
    else if (device_ == Device::Open)
      holdOutput(false);
  }

  AudioSnapshot snapshot() const {
    std::lock_guard lock(mutex_);
    AudioSnapshot s;
    s.deviceOpen = device_ == Device::Open;
    s.suspended = suspended_;
    s.musicPlaying = music_ && music_->isPlaying();
    s.musicPaused = music_ && music_->isPaused();
    s.musicSeconds = music_ ? music_->positionSeconds() : 0;
    if (device_ == Device::Open) {
      const DeviceFormat format = openDeviceFormat();
      for (int c = 0; c < int(voices_.size()); ++c) {
        if (!voices_[c] || !Mix_Playing(c)) continue;
        (Mix_Paused(c) ? s.pausedEffectSeconds : s.playingEffectSeconds)
            .push_back(voices_[c]->seconds(format));
      }
    }
    for (const ParkedEffect& e : parked_)
      (e.paused ? s.pausedEffectSeconds : s.playingEffectSeconds).push_back(e.seconds);
    const SDL_AudioDeviceID device = device_ == Device::Open ? mixerDevice() : 0;
    if (device) SDL_LockAudioDevice(device);
    if (limiter_) s.limiter = limiter_->activity();
    if (device) SDL_UnlockAudioDevice(device);
    return s;
  }

 private:
  enum class Device { Open, Closed, Lost };

  // An asset name in the director's folder, or an absolute path as it is.
  std::string resolve(const std::string& name) const {
    return name.starts_with('/') ? name : assets_.path(name);
  }

  void startMusic(const std::string& name, bool loop) {
    if (device_ == Device::Lost) return;
    if (music_ && name == music_->name() && music_->isPlaying()) return;
    if (!music_ || name != music_->name()) {
      dropMusic();
      if (device_ == Device::Closed || assets_.anyArriving({name})) {
        pendingMusic_ = PendingMusic{name, loop};
        return;
      }
      music_ = StreamedMusic::open(name, resolve(name), assets_);
      if (!music_) return;
    }
    music_->play(loop);
  }

  void pauseMusic() {
    if (music_) music_->pause();
    if (pendingMusic_) pendingMusic_->paused = true;
  }

  // The track that waited starts, paused if the game has paused it meanwhile (or waits on,
  // if its file is still not there).
  void startPendingMusic() {
    if (auto pending = std::exchange(pendingMusic_, std::nullopt)) {
      startMusic(pending->name, pending->loop);
      if (pending->paused) pauseMusic();
    }
  }

  // The closer's task, on its thread: the background has lasted.
  void closeInBackground() {
    std::lock_guard lock(mutex_);
    if (suspended_) closeDevice();
  }

  void closeDevice() {
    if (device_ != Device::Open) return;
    format_ = openDeviceFormat();
    // Stop the mixing first, so that every effect's count holds still.
    std::vector<int> sounding;
    for (int c = 0; c < int(voices_.size()); ++c)
      if (voices_[c] && Mix_Playing(c)) sounding.push_back(c);
    std::vector<bool> wasPaused;
    for (int c : sounding) wasPaused.push_back(Mix_Paused(c) != 0);
    Mix_Pause(-1);
    for (std::size_t i = 0; i < sounding.size(); ++i) {
      const Voice& v = *voices_[sounding[i]];
      parked_.push_back({v.path, v.loop, v.gain, v.pan, v.seconds(format_), wasPaused[i]});
    }
    if (music_) music_->detach();
    channels_ = Mix_AllocateChannels(-1);
    Mix_HaltChannel(-1);
    releaseTails();
    closeMixer();
    device_ = Device::Closed;
    tk::log("audio: device closed in the background (%s; %zu effect(s) kept)",
            describeMusic().c_str(), parked_.size());
  }

  void reopenDevice() {
    if (device_ != Device::Closed) return;
    if (auto why = openMixer()) {
      tk::log("audio: the audio device did not reopen (%s); running silent", why->c_str());
      device_ = Device::Lost;
      music_.reset();
      pendingMusic_.reset();
      parked_.clear();
      dropChunks();
      return;
    }
    device_ = Device::Open;
    Mix_AllocateChannels(channels_);
    attachLimiter();
    if (!(openDeviceFormat() == format_)) dropChunks();  // decoded for the old format
    if (music_) music_->attach();
    startPendingMusic();
    startParked();
    tk::log("audio: device reopened (%s)", describeMusic().c_str());
  }

  // A new limiter on the open device's output (closing the device took the last one off).
  void attachLimiter() {
    const DeviceFormat format = openDeviceFormat();
    limiter_ = std::make_unique<Limiter>(format.frequency, format.channels);
    if (Mix_RegisterEffect(MIX_CHANNEL_POST, &limitMix, nullptr, limiter_.get()) == 0)
      tk::log("audio: no limiter on the output (%s)", Mix_GetError());
  }

  Mix_Chunk* effect(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) assets_.reportBad(path, Mix_GetError());
    chunks_.emplace(path, chunk);  // a failure is remembered too: one log line per file
    return chunk;
  }

  // Plays the effect on a free channel from `startByte` on; returns the channel, or -1.
  int startVoice(const std::string& path, Mix_Chunk* chunk, Uint32 startByte, bool loop, float gain,
                 float pan) {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
      // Every channel sounds: make room rather than drop the effect.
      Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
      channel = Mix_GroupAvailable(-1);
    }
    if (channel < 0) return -1;
    if (int(voices_.size()) <= channel) voices_.resize(std::size_t(channel) + 1);
    if (!voices_[channel]) voices_[channel] = std::make_unique<Voice>();
    Voice& voice = *voices_[channel];
    if (voice.tail) Mix_FreeChunk(std::exchange(voice.tail, nullptr));
    // A loop starts again at its beginning: the tail alone would loop the wrong part.
    if (loop || startByte >= chunk->alen) startByte = 0;
    if (startByte > 0)
      voice.tail = Mix_QuickLoad_RAW(chunk->abuf + startByte, chunk->alen - startByte);
    voice.path = path;
    voice.loop = loop;
    voice.gain = gain;
    voice.pan = pan;
    voice.chunkBytes = chunk->alen;
    voice.startByte = startByte;
    voice.mixed = 0;
    // Set up before the channel starts, so that its first buffer is counted and panned.
    Mix_RegisterEffect(channel, &countMixed, nullptr, &voice);
    Mix_Volume(channel, mixerVolume(gain));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, Uint8(255 * (p > 0 ? 1 - p : 1)), Uint8(255 * (p < 0 ? 1 + p : 1)));
    if (Mix_PlayChannel(channel, voice.tail ? voice.tail : chunk, loop ? -1 : 0) < 0) {
      Mix_UnregisterAllEffects(channel);
      return -1;
    }
    return channel;
  }

  // Starts the parked effects that are not paused, each where it was.
  void startParked() {
    const DeviceFormat format = openDeviceFormat();
    std::erase_if(parked_, [&](const ParkedEffect& e) {
      if (e.paused) return false;
      if (Mix_Chunk* chunk = effect(e.path)) {
        const Uint32 frame = Uint32(e.seconds * format.frequency + 0.5);
        startVoice(e.path, chunk, frame * format.frameBytes(), e.loop, e.gain, e.pan);
      }
      return true;
    });
  }

  void releaseTails() {
    for (auto& v : voices_)
      if (v && v->tail) Mix_FreeChunk(std::exchange(v->tail, nullptr));
  }

  void dropChunks() {
    releaseTails();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
  }

  void dropMusic() { music_.reset(); }

  std::string describeMusic() const {
    if (!music_) return pendingMusic_ ? "music " + pendingMusic_->name + " to start" : "no music";
    const char* state = music_->isPlaying() ? "playing" : music_->isPaused() ? "paused" : "stopped";
    return tk::format("music %s %s at %.2f s", music_->name().c_str(), state,
                      music_->positionSeconds());
  }

  AssetFolder& assets_;  // its director's, which owns the player
  mutable std::mutex mutex_;
  Device device_ = Device::Open;
  bool suspended_ = false;
  const std::chrono::milliseconds closeAfter_;
  std::unique_ptr<Limiter> limiter_;  // on the device's output while it is open
  std::unique_ptr<StreamedMusic> music_;
  std::optional<PendingMusic> pendingMusic_;
  std::map<std::string, Mix_Chunk*> chunks_;  // by path; null for a file that did not load
  std::vector<std::unique_ptr<Voice>>
      voices_;  // by channel; the mixer's counting effect holds a pointer
  std::vector<ParkedEffect> parked_;
  DeviceFormat format_;  // the device's, when it was closed
  int channels_ = kInitialChannels;
  unsigned lastEffectId_ = 0;
  bool pitchWarned_ = false;
  DelayedTask closer_;  // last: its thread may call in until it is gone
};

}  // namespace

std::unique_ptr<AudioPlayer> makeSdlAudioPlayer(AssetFolder& assets,
                                                std::chrono::milliseconds closeDeviceAfter) {
  Mix_Init(MIX_INIT_MP3);
  if (auto why = openMixer()) {
    tk::log("audio: the audio device did not open (%s); running silent", why->c_str());
    return tk::makeSilentAudioPlayer();
  }
  return std::make_unique<MixerAudioPlayer>(assets, closeDeviceAfter);
}

AudioSnapshot audioSnapshot() { return live ? live->snapshot() : AudioSnapshot{}; }

void startArrivedMusic() {
  if (live) live->startArrivedMusic();
}

}  // namespace tk::sdl
