// The common set-up of core tests: a fresh director for the test, with a 768x1024
// view, the recording renderer, a running scene, and log lines captured instead of printed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recording_renderer.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/log.h"
#include "toolkit/core/scene.h"

namespace tk::test {

class ToolkitTest : public ::testing::Test {
 protected:
  // Also called again by a test that wants a fresh start: the earlier director goes first.
  void SetUp() override {
    endDirector();
    director_ = std::make_unique<Director>();
    setLogToStderr(false);
    setLogSink([this](const std::string& line) { logLines.push_back(line); });
    director().assets().setRoot("/assets");
    auto view = View::create(director().viewSettings(), "test");
    view->setFrameSize({768, 1024});
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::FixedHeight);
    director().setView(std::move(view));
    director().setRenderer(&renderer);
    auto s = Scene::create(director());
    scene = s.get();
    director().runWithScene(std::move(s));
  }

  void TearDown() override {
    endDirector();
    setLogSink({});
    setLogToStderr(true);
  }

  Director& director() { return *director_; }

  // Runs frames of `dt` seconds.
  void frames(int count, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) director().mainLoop(dt);
  }

  // Touches in world points (the dispatcher takes view points, origin top left).
  void touch(TouchPhase phase, Vec2 world, int id = 0) {
    director().eventDispatcher().dispatchTouch(phase, id, {world.x, 1024 - world.y});
  }

  RecordingRenderer renderer;
  Scene* scene = nullptr;
  std::vector<std::string> logLines;

 private:
  void endDirector() { director_.reset(); }

  std::unique_ptr<Director> director_;
};

}  // namespace tk::test
