// The random-input storm: from the title screen, a seeded mix of taps (mostly on the running
// screen's buttons, pieces and popup buttons), drags along random paths, second and third
// fingers, several touches in one frame, cancels, Back, other keys, background periods and
// frames of random length. After every event the game's invariants are checked, and that
// every piece is at rest in its tray, held by a finger that is down, or placed; a tap on an
// offered control at a quiet moment must change what the child sees. The first broken one
// stops the storm with the seed, the event number and the last events.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/core/geometry.h"

namespace reliability {

struct StormOptions {
  std::uint64_t seed = 1;
  std::uint64_t events = 20000;
  tk::Size frame{270, 480};  // device frame in pixels; small keeps drawing cheap
  bool echoLog = false;
};

struct StormResult {
  std::uint64_t seed = 0;
  std::uint64_t eventsRun = 0;
  std::string failure;  // empty: every invariant held after every frame
  // How deep the storm got.
  std::uint64_t sceneChanges = 0, playScenes = 0, piecesPlaced = 0, levelsCompleted = 0,
                timeUps = 0, pauses = 0, backgroundPeriods = 0, maxNodes = 0, highestLevel = 0,
                controlTaps = 0;  // taps on offered controls whose answer was checked
  double gameSeconds = 0;         // virtual time that passed
  bool ok() const { return failure.empty(); }
  std::string summary() const;
};

// Runs one storm in a fresh harness and game; only one may run at a time.
StormResult runStorm(const StormOptions& options);

}  // namespace reliability
