// Shared set-up for the shell and menu-screen suites: a fresh harness and GameApplication per
// test, the global game variables at their launch values, and lookups into the scene graph.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameState.h"
#include "app/SharedAssets.h"
#include "toolkit/core/director.h"
#include "toolkit/core/node.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/testing/harness.h"

namespace screens_test {

// Device shapes, at small pixel sizes so that software drawing stays quick: the game only
// sees the visible size in design points, which depends on the shape alone.
inline constexpr tk::Size kPhone{270, 480};   // 9:16: visible 576 x 1024, sx 0.75, sy 1
inline constexpr tk::Size kTablet{384, 512};  // 3:4: visible 768 x 1024, sx = sy = 1
inline constexpr float kFrame = 1.0f / 60;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MUSIC = 1;
    IMG_CHANGE = 0;
    LOAD_ADD = 0;
  }

  // Builds the harness for a device frame, installs a fresh application and launches it.
  void start(tk::Size frame = kPhone, bool createView = true) {
    tk::testing::Harness::Options options;
    options.frame = frame;
    options.createView = createView;
    harness_ = std::make_unique<tk::testing::Harness>(options);
    app_ = tk::Application::install(std::make_unique<GameApplication>());
    ASSERT_TRUE(harness_->launch());
  }

  void TearDown() override { harness_.reset(); }

  tk::testing::Harness& h() { return *harness_; }

  // Lets `seconds` pass in coarse frames, where no test looks at the frames in between.
  void wait(float seconds) {
    harness_->setFramePattern({0.1f});
    harness_->advance(seconds);
    harness_->setFramePattern(std::vector<float>{});
  }

  // The first layer of type T in the running scene, or nullptr.
  template <class T>
  static T* layerIn(tk::Scene* scene) {
    if (scene == nullptr) return nullptr;
    for (const auto& child : scene->children()) {
      if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    }
    return nullptr;
  }
  template <class T>
  T* running() const {
    return layerIn<T>(harness_->director().runningScene());
  }
  template <class T>
  T* incoming() const {
    return layerIn<T>(harness_->director().nextScene());
  }

  // Play effects of the tap sound since the last clearAudio().
  int tapSounds() const {
    int n = 0;
    for (const auto& call : harness_->audioCalls()) {
      if (call.op == "playEffect") {
        EXPECT_EQ(call.file, SOUND_TAP);
        EXPECT_FALSE(call.loop);
        EXPECT_EQ(call.pitch, 1.0f);
        EXPECT_EQ(call.pan, 0.0f);
        EXPECT_EQ(call.gain, 1.0f);
        ++n;
      }
    }
    return n;
  }

  // Log lines that start with `prefix`.
  std::vector<std::string> logLinesStarting(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const auto& line : harness_->logLines()) {
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  // Host requests made through the bridge. Without a JVM each one leaves the JNI lookup's
  // failure line, which names the host method.
  int hostRequests(const std::string& method) const {
    int n = 0;
    for (const auto& line : harness_->logLines()) {
      if (line.find("static method " + method + " ") != std::string::npos) ++n;
    }
    return n;
  }

  static tk::Vec2 centreOf(const tk::Node* node) {
    const tk::Rect box = node->boundingBox();
    return {box.midX(), box.midY()};
  }

  std::unique_ptr<tk::testing::Harness> harness_;
  GameApplication* app_ = nullptr;  // installed: the application registry owns it
};

// Readable names for tests run once per device shape.
inline std::string deviceName(const ::testing::TestParamInfo<tk::Size>& info) {
  const tk::Size f = info.param;
  return (f.width < f.height * 0.7f ? "Phone" : "Tablet") +
         std::to_string(static_cast<int>(f.width)) + "x" +
         std::to_string(static_cast<int>(f.height));
}

// One expected audio call.
inline tk::testing::AudioCall audioCall(const std::string& op, const std::string& file = "",
                                        bool loop = false) {
  tk::testing::AudioCall call;
  call.op = op;
  call.file = file;
  call.loop = loop;
  return call;
}

// Where a design point lands on a device with visible size `visible`.
inline tk::Vec2 onDevice(tk::Vec2 design, tk::Size visible) {
  return {design.x * visible.width / 768, design.y * visible.height / 1024};
}

}  // namespace screens_test
