// The director is the engine context: it owns the running scene, the view, the scheduler,
// the action manager, the event dispatcher, the asset folder, the texture cache and the audio
// player, and runs one frame at a time. Its host (the desktop runner, the browser's runner,
// the test harness) builds it and destroys it at the end. Nothing reaches a director through
// a global: a node is made with its director (Node::director()), a scene's layer and
// listeners through their node, the application through the calls its host makes; the
// texture cache, the renderer and the audio player read the director's asset folder. Two
// directors in one process share no state of theirs; what stays the process's is the debug
// log (log.h) and SDL_mixer's one device.
//
// A frame (mainLoop): start a requested scene change; unless the game loop is paused, run
// the scheduler and then the actions; advance a running fade; start decoding the images
// that the frame's scene builds asked for (TextureCache::decodeAhead); draw. Input is
// dispatched by the caller before mainLoop and is not delivered while a fade runs. Time is
// handed in by the caller; the director never reads a clock.
#pragma once

#include <memory>

#include "toolkit/core/actions.h"
#include "toolkit/core/audio.h"
#include "toolkit/core/events.h"
#include "toolkit/core/files.h"
#include "toolkit/core/renderer.h"
#include "toolkit/core/scheduler.h"
#include "toolkit/core/texture_cache.h"
#include "toolkit/core/view.h"

namespace tk {

class Scene;

class Director {
 public:
  // A director with no view, no renderer, a silent audio player and no scene.
  Director();
  // Destroys its scenes first, while the services they use still exist.
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // --- view ---
  View* view() const { return view_.get(); }
  void setView(std::unique_ptr<View> view);
  // The view's visible design area; 0x0 while there is no view.
  Size visibleSize() const;
  Vec2 visibleOrigin() const;
  // View point (design points, origin top left) to world point (origin bottom left).
  Vec2 convertToGL(Vec2 viewPoint) const;
  // What View::create makes views with, and the surface format the application asked for.
  ViewSettings& viewSettings() { return viewSettings_; }

  // --- scenes ---
  void runWithScene(std::unique_ptr<Scene> scene);
  // Replaces the running scene through a fade to black and back of `fadeSeconds`. The change
  // starts at the next frame; if several requests come before then, the last one wins (the
  // others are destroyed unseen). The old scene is destroyed when the fade ends.
  void replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds);
  // The outgoing scene until a fade has ended, then the new one.
  Scene* runningScene() const { return running_.get(); }
  // The incoming scene while a fade runs, else the scene waiting for the next frame, else null.
  Scene* nextScene() const;
  bool isInTransition() const;

  // --- game loop: timers and actions (drawing and input go on) ---
  void pause();
  void resume();
  bool isPaused() const { return paused_; }

  // --- frame loop: when stopped, mainLoop does nothing at all ---
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return animating_; }

  // One frame of `dt` seconds; draws through the renderer if one is set.
  void mainLoop(float dt);
  // Whether the last frame changed anything that would be drawn differently (a moving
  // action, a fade, a particle system, a changed node). Lets a runner skip idle redraws.
  bool frameWasIdle() const { return idle_; }
  // Marks the next frame as not idle (for changes made outside input, timers and actions).
  void setNeedsRedraw() { needsRedraw_ = true; }
  // Counts a change to a node's look, place or tree (every node of this director calls it).
  void noteNodeChange() { ++nodeChanges_; }
  // After an idle frame, how long the frames to come would stay idle unless input arrives:
  // 0 while anything moves or waits to be drawn, the time until the next timer falls due
  // when only timers wait, infinity when nothing is due (the game loop paused, the frame
  // loop stopped, no timers). Lets a runner sleep instead of stepping idle frames.
  double secondsUntilChange() const;

  // --- services ---
  // Where the game's files are (the host sets its root), which were reported missing or
  // broken, which are still on their way.
  AssetFolder& assets() { return assets_; }
  // Not owned; the renderer reports the files it cannot read to this director's folder.
  void setRenderer(Renderer* renderer);
  Renderer* renderer() const { return renderer_; }
  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actionManager() { return actions_; }
  EventDispatcher& eventDispatcher() { return events_; }
  TextureCache& textureCache() { return textures_; }
  AudioPlayer& audio() { return *audio_; }  // a silent player until setAudio
  void setAudio(std::unique_ptr<AudioPlayer> audio);

 private:
  void draw();
  void startSceneChange();
  void finishFade();
  void destroyScenes();

  std::unique_ptr<View> view_;
  ViewSettings viewSettings_;
  std::unique_ptr<Scene> running_;
  std::unique_ptr<Scene> pending_;
  float pendingFade_ = 0;
  std::unique_ptr<Scene> incoming_;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
  bool paused_ = false;
  bool animating_ = true;
  bool idle_ = false;
  bool needsRedraw_ = true;
  bool fadeStarted_ = false;  // the fade's first frame has been drawn
  std::uint64_t lastInputs_ = 0;
  std::uint64_t lastCalls_ = 0;
  std::uint64_t lastChanges_ = 0;
  std::uint64_t nodeChanges_ = 0;
  Renderer* renderer_ = nullptr;
  AssetFolder assets_;  // before the services that read it
  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher events_;
  TextureCache textures_;
  std::unique_ptr<AudioPlayer> audio_;
};

}  // namespace tk
