// A play scene under the headless harness: device shapes, frame patterns, starting a level,
// touches and frames; its driver() reads and drives the scene that runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PlayDriver.h"
#include "app/GameApplication.h"
#include "play/LevelScene1.h"
#include "toolkit/core/geometry.h"
#include "toolkit/testing/harness.h"

namespace tk {
class Node;
class Sprite;
}  // namespace tk

struct Device {
  const char* name;
  tk::Size frame;  // pixels
  float sx;        // visible width / 768 with the fixed-height fit
};

// Small frames keep software drawing quick; the game only sees the shape.
inline const Device kPhone{"phone_9x16", {270, 480}, 0.75f};
inline const Device kTablet{"tablet_3x4", {384, 512}, 1.0f};
// Larger ones for pictures a person looks at.
inline const Device kPhoneShot{"phone_9x16", {540, 960}, 0.75f};
inline const Device kTabletShot{"tablet_3x4", {768, 1024}, 1.0f};

// Frames of 1/60 s, or 5 ms and 45 ms alternating.
struct FramePattern {
  const char* name;
  std::vector<float> frames;
};
const FramePattern& steadyFrames();
inline void PrintTo(const Device& d, std::ostream* out) { *out << d.name; }
inline void PrintTo(const FramePattern& p, std::ostream* out) { *out << p.name; }
const FramePattern& irregularFrames();

class PlayFixture {
 public:
  explicit PlayFixture(const Device& device = kPhone);
  ~PlayFixture();

  tk::testing::Harness& harness() { return *harness_; }

  // Every later build draws r (arrangement 1 + r mod 19).
  void fixTray(std::uint32_t r);
  // Starts a play scene of `level` as the first scene (no fade); the clock starts here.
  LevelScene1* startLevel(int level);
  // The play layer of the running scene, or nullptr when another screen runs.
  LevelScene1* play() const;
  // The first layer of the running scene, if it is a T.
  template <class T>
  T* running() const {
    return dynamic_cast<T*>(firstLayer());
  }

  // Frames of the current pattern.
  void setPattern(const FramePattern& pattern);
  void frame();
  void run(double seconds);
  // Runs frames until `done` holds, at most `limit` seconds; returns the harness time then
  // (or a negative number when it never held).
  double runUntil(const std::function<bool()>& done, double limit);
  // Lets a scene change requested now finish its fade.
  void finishSceneChange();
  double maxFrame() const;

  // A node's centre, in world points.
  static tk::Vec2 centre(const tk::Node* node) { return PlayDriver::centre(node); }
  // The running play scene as a child sees and touches it; each touch of its moves is followed
  // by one frame of the current pattern.
  PlayDriver driver();
  void tap(tk::Vec2 at) { harness_->tap(at); }
  void tapNode(const tk::Node* node) { harness_->tap(centre(node)); }

  // Children of the play layer that show the given image file.
  int countImages(const std::string& file) const;
  std::vector<tk::testing::AudioCall> audioSince(std::size_t mark) const;

 private:
  void touch(tk::TouchPhase phase, tk::Vec2 at);  // finger 0, then one pattern frame
  tk::Node* firstLayer() const;
  std::unique_ptr<tk::testing::Harness> harness_;
  // Registered so that background and foreground reach the game's own handling.
  GameApplication* app_ = nullptr;  // installed: the application registry owns it
  std::vector<float> pattern_;
  std::size_t patternIndex_ = 0;
};

// The audio call an effect makes (no loop, pitch 1, pan 0, gain 1).
tk::testing::AudioCall effect(const std::string& file);
tk::testing::AudioCall call(const std::string& op);

namespace tk::testing {
void PrintTo(const AudioCall& call, std::ostream* out);
}
