/*
 * Each override first appends an AudioCall to the list the player was given, then hands the same
 * arguments to forward_, so the entry is already there while the wrapped player runs.
 */
#include "toolkit/testing/recording_audio.h"

namespace tk::testing {
namespace {

// Pitch, pan and gain stay 0 here, so a music entry equals an AudioCall built from op, file and
// loop alone.
AudioCall call(const char* op, const std::string& file = {}, bool loop = false) {
  AudioCall c;
  c.op = op;
  c.file = file;
  c.loop = loop;
  return c;
}

}  // namespace

void RecordingAudioPlayer::playBackgroundMusic(const std::string& name, bool loop) {
  record(call("playBackgroundMusic", name, loop));
  forward_->playBackgroundMusic(name, loop);
}

void RecordingAudioPlayer::pauseBackgroundMusic() {
  record(call("pauseBackgroundMusic"));
  forward_->pauseBackgroundMusic();
}

void RecordingAudioPlayer::resumeBackgroundMusic() {
  record(call("resumeBackgroundMusic"));
  forward_->resumeBackgroundMusic();
}

void RecordingAudioPlayer::stopBackgroundMusic(bool releaseData) {
  // The flag travels in the loop field: stopBackgroundMusic(true) is stored with loop true and an
  // empty file.
  record(call("stopBackgroundMusic", {}, releaseData));
  forward_->stopBackgroundMusic(releaseData);
}

unsigned RecordingAudioPlayer::playEffect(const std::string& name, bool loop, float pitch,
                                          float pan, float gain) {
  AudioCall c = call("playEffect", name, loop);
  c.pitch = pitch;
  c.pan = pan;
  c.gain = gain;
  // record takes its argument by value, so the three floats must be set before this.
  record(c);
  // The result is the wrapped player's own and is not recorded.
  return forward_->playEffect(name, loop, pitch, pan, gain);
}

void RecordingAudioPlayer::pauseAllEffects() {
  record(call("pauseAllEffects"));
  forward_->pauseAllEffects();
}

void RecordingAudioPlayer::resumeAllEffects() {
  record(call("resumeAllEffects"));
  forward_->resumeAllEffects();
}

void RecordingAudioPlayer::stopAllEffects() {
  record(call("stopAllEffects"));
  forward_->stopAllEffects();
}

}  // namespace tk::testing
