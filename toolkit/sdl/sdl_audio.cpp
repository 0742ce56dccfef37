#include "toolkit/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <string>

#include "toolkit/files.h"
#include "toolkit/log.h"

namespace tk::sdl {
namespace {

std::string resolve(const std::string& name) { return name.starts_with('/') ? name : tk::assetPath(name); }

int mixerVolume(float gain) { return std::clamp(int(gain * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

class MixerAudioPlayer : public AudioPlayer {
 public:
  MixerAudioPlayer() { Mix_AllocateChannels(kInitialChannels); }

  ~MixerAudioPlayer() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void playBackgroundMusic(const std::string& name, bool loop) override {
    if (music_ && name == musicName_ && Mix_PlayingMusic() && !Mix_PausedMusic()) return;
    if (!music_ || name != musicName_) {
      Mix_HaltMusic();
      if (music_) Mix_FreeMusic(music_);
      musicName_ = name;
      music_ = Mix_LoadMUS(resolve(name).c_str());
      if (!music_) {
        tk::reportBadAsset(resolve(name), Mix_GetError());
        musicName_.clear();
        return;
      }
    }
    Mix_HaltMusic();
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) tk::log("audio: cannot play %s (%s)", name.c_str(), Mix_GetError());
  }

  void pauseBackgroundMusic() override { Mix_PauseMusic(); }
  void resumeBackgroundMusic() override { Mix_ResumeMusic(); }

  void stopBackgroundMusic(bool releaseData) override {
    Mix_HaltMusic();
    if (releaseData && music_) {
      Mix_FreeMusic(music_);
      music_ = nullptr;
      musicName_.clear();
    }
  }

  bool isBackgroundMusicPlaying() const override { return music_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

  unsigned playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) override {
    if (pitch != 1.0f && !pitchWarned_) {
      pitchWarned_ = true;
      tk::log("audio: pitch %.2f is not supported; effects play at pitch 1.0", pitch);
    }
    Mix_Chunk* chunk = effect(name);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
      // Every channel sounds: make room rather than drop the effect.
      Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
      channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return 0;
    Mix_Volume(channel, mixerVolume(gain));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, Uint8(255 * (p > 0 ? 1 - p : 1)), Uint8(255 * (p < 0 ? 1 + p : 1)));
    return ++lastEffectId_;
  }

  void pauseAllEffects() override { Mix_Pause(-1); }
  void resumeAllEffects() override { Mix_Resume(-1); }
  void stopAllEffects() override { Mix_HaltChannel(-1); }

 private:
  static constexpr int kInitialChannels = 16;

  Mix_Chunk* effect(const std::string& name) {
    const std::string path = resolve(name);
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) tk::reportBadAsset(path, Mix_GetError());
    chunks_.emplace(path, chunk);  // a failure is remembered too: one log line per file
    return chunk;
  }

  Mix_Music* music_ = nullptr;
  std::string musicName_;
  std::map<std::string, Mix_Chunk*> chunks_;
  unsigned lastEffectId_ = 0;
  bool pitchWarned_ = false;
};

}  // namespace

std::unique_ptr<AudioPlayer> makeSdlAudioPlayer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    tk::log("audio: no audio device (%s); running silent", SDL_GetError());
    return tk::makeSilentAudioPlayer();
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    tk::log("audio: the audio device did not open (%s); running silent", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return tk::makeSilentAudioPlayer();
  }
  return std::make_unique<MixerAudioPlayer>();
}

}  // namespace tk::sdl
