/*
 * Stores the surface format and the launch choice where later code reads them, opens the title
 * scene, and halts and restarts frames and sound around background periods. It has no fields: its
 * settings live in the director and the game's globals.
 */
#include "app/GameApplication.h"

#include "app/GameState.h"
#include "screens/HelloWorld.h"
#include "toolkit/core/director.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/view.h"

namespace {
// Only used when the platform glue has not installed a view of its own (desktop, tests).
constexpr const char* FALLBACK_VIEW_NAME = "Tutorial";
constexpr const char* NO_CLOCK_OPTION = "--no-clock";
}  // namespace

GameApplication::~GameApplication() = default;

void GameApplication::initSurfaceAttributes(tk::Director& director) {
  tk::SurfaceAttributes attrs;
  attrs.red = 8;
  attrs.green = 8;
  attrs.blue = 8;
  attrs.alpha = 8;
  attrs.depth = 24;
  attrs.stencil = 8;
  // These go into the director's view settings, the same ones the fallback view is created from.
  tk::View::setSurfaceAttributes(director.viewSettings(), attrs);
}

std::vector<tk::LaunchOption> GameApplication::launchOptions() const {
  return {{NO_CLOCK_OPTION, "play without the clock: it is not shown and never ends a level"}};
}

void GameApplication::applyLaunchOption(const std::string& name) {
  // LevelScene1 reads this flag while it builds, so a level already open keeps its clock.
  if (name == NO_CLOCK_OPTION) NO_CLOCK = true;
}

std::vector<std::string> GameApplication::firstAssets() const { return HelloWorld::imageFiles(); }

bool GameApplication::applicationDidFinishLaunching(tk::Director& director) {
  if (director.view() == nullptr) {
    director.setView(tk::View::create(director.viewSettings(), FALLBACK_VIEW_NAME));
  }
  // Comes before the scene is made, because layers such as LevelScene1 place their sprites from
  // the visible size while they build.
  director.view()->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT,
                                           tk::ResolutionPolicy::FixedHeight);
  director.runWithScene(HelloWorld::createScene(director));
  return true;
}

void GameApplication::applicationDidEnterBackground(tk::Director& director) {
  director.stopAnimation();
  // With sound off the screens have already paused everything; leave it that way.
  if (MUSIC == 1) {
    director.audio().pauseBackgroundMusic();
    director.audio().pauseAllEffects();
  }
}

void GameApplication::applicationWillEnterForeground(tk::Director& director) {
  director.startAnimation();
  // The same test as on the way out: with sound off, nothing that a screen paused is started
  // again.
  if (MUSIC == 1) {
    director.audio().resumeBackgroundMusic();
    director.audio().resumeAllEffects();
  }
}
