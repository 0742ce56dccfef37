#include "toolkit/core/director.h"

#include <algorithm>
#include <limits>

#include "toolkit/core/scene.h"

namespace tk {

Director::Director() : events_(*this), textures_(assets_), audio_(makeSilentAudioPlayer()) {}

Director::~Director() {
  // Scenes go first, while the services their nodes unregister from still exist.
  destroyScenes();
  if (renderer_) renderer_->setAssets(nullptr);  // the renderer outlives its director
}

void Director::destroyScenes() {
  // Taken out of the members first, so that no node being destroyed sees a half-gone scene.
  std::unique_ptr<Scene> pending = std::move(pending_);
  std::unique_ptr<Scene> incoming = std::move(incoming_);
  std::unique_ptr<Scene> running = std::move(running_);
  pending.reset();
  incoming.reset();
  running.reset();
}

void Director::setView(std::unique_ptr<View> view) {
  view_ = std::move(view);
  needsRedraw_ = true;
}

Size Director::visibleSize() const { return view_ ? view_->visibleSize() : Size{}; }

Vec2 Director::visibleOrigin() const { return view_ ? view_->visibleOrigin() : Vec2{}; }

Vec2 Director::convertToGL(Vec2 viewPoint) const {
  return {viewPoint.x, visibleSize().height - viewPoint.y};
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (running_ || incoming_) {
    replaceScene(std::move(scene), 0);
    return;
  }
  running_ = std::move(scene);
  needsRedraw_ = true;
}

void Director::replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds) {
  if (!scene) return;
  if (!running_ && !incoming_) {
    running_ = std::move(scene);
    needsRedraw_ = true;
    return;
  }
  // The last request before the next frame wins; an earlier one is dropped unseen.
  std::unique_ptr<Scene> dropped = std::move(pending_);
  pending_ = std::move(scene);
  pendingFade_ = std::max(0.0f, fadeSeconds);
  dropped.reset();
}

Scene* Director::nextScene() const { return incoming_ ? incoming_.get() : pending_.get(); }

bool Director::isInTransition() const { return incoming_ != nullptr; }

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
  animating_ = true;
  needsRedraw_ = true;
}

void Director::startSceneChange() {
  // A request made while a fade runs waits until that fade has ended.
  if (!pending_ || incoming_) return;
  incoming_ = std::move(pending_);
  fadeDuration_ = pendingFade_;
  fadeElapsed_ = 0;
  fadeStarted_ = false;
  if (fadeDuration_ <= 0) finishFade();
}

void Director::finishFade() {
  std::unique_ptr<Scene> old = std::move(running_);
  running_ = std::move(incoming_);
  fadeDuration_ = 0;
  fadeElapsed_ = 0;
  fadeStarted_ = false;
  old.reset();
  textures_.removeUnusedTextures();
}

void Director::mainLoop(float dt) {
  if (!animating_) return;
  if (!(dt >= 0)) dt = 0;  // also catches NaN
  bool busy = false;

  if (pending_ && !incoming_) {
    startSceneChange();
    busy = true;
  }
  if (!paused_) {
    scheduler_.update(dt);
    busy = busy || actions_.count() > 0;
    actions_.update(dt);
  }
  if (incoming_) {
    busy = true;
    // Like an action, the fade shows its start on its first frame.
    if (fadeStarted_) fadeElapsed_ += dt;
    fadeStarted_ = true;
    if (fadeElapsed_ >= fadeDuration_) {
      finishFade();
      if (pending_) startSceneChange();
    }
  }
  // A change asked for during this frame's updates is drawn by this frame, not the next.
  busy = busy || needsRedraw_ || scheduler_.callCount() != lastCalls_ ||
         events_.inputCount() != lastInputs_ || nodeChanges_ != lastChanges_;
  needsRedraw_ = false;
  lastCalls_ = scheduler_.callCount();
  lastInputs_ = events_.inputCount();
  lastChanges_ = nodeChanges_;
  idle_ = !busy;
  // Images asked for by this frame's scene builds decode on worker threads from here on.
  textures_.decodeAhead();
  draw();
}

double Director::secondsUntilChange() const {
  constexpr double never = std::numeric_limits<double>::infinity();
  if (!animating_) return never;
  if (!idle_ || needsRedraw_ || pending_ || incoming_) return 0;
  if (paused_) return never;
  if (actions_.count() > 0) return 0;
  return scheduler_.secondsUntilNextTimer();
}

void Director::draw() {
  if (!renderer_) return;
  renderer_->beginFrame(visibleSize());
  const Affine identity;
  if (incoming_) {
    // Black rises over the old scene to the midpoint, then falls away from the new one.
    const float half = fadeDuration_ / 2;
    float alpha;
    Scene* shown;
    if (fadeElapsed_ < half) {
      shown = running_.get();
      alpha = half > 0 ? fadeElapsed_ / half : 1;
    } else {
      shown = incoming_.get();
      alpha = half > 0 ? 1 - (fadeElapsed_ - half) / half : 0;
    }
    if (shown) shown->visit(*renderer_, identity, 255);
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    renderer_->fillFrame({0, 0, 0, static_cast<std::uint8_t>(alpha * 255 + 0.5f)});
  } else if (running_) {
    running_->visit(*renderer_, identity, 255);
  }
  renderer_->endFrame();
}

void Director::setRenderer(Renderer* renderer) {
  textures_.setRenderer(renderer);
  if (renderer_) renderer_->setAssets(nullptr);
  renderer_ = renderer;
  if (renderer_) renderer_->setAssets(&assets_);
  needsRedraw_ = true;
}

void Director::setAudio(std::unique_ptr<AudioPlayer> audio) {
  audio_ = audio ? std::move(audio) : makeSilentAudioPlayer();
}

}  // namespace tk
