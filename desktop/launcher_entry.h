// What a native launcher sees of the game's library: one C function that does what Java's
// loading and the host's main do together, with no Java VM behind the bridge, so every host
// call finds no host and does nothing (it logs its failed lookup).
#pragma once

extern "C" {

// Runs the game's native entry, then the frame loop with this command line (the options of
// tk::sdl::parseCommandLine) until the window closes; returns the process exit code.
int ninepiece_launch(int argc, char** argv);
}
