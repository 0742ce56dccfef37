// The platform floor: a bare SDL window the size of the game's (a 1080x1920 phone frame shrunk
// to the screen the same way), an accelerated renderer, a few rectangles drawn each frame,
// paced at 60 Hz by sleeping. It logs "floor: first frame presented" once its first frame is
// on screen. The measuring scripts set the game's figures beside it: hosted by a JVM as the
// Java host hosts the game (floor_jni.cpp), or as a native program as the installed game runs
// (floor_main.cpp).
#pragma once

// Runs the window for `seconds`; returns the exit code (1: no display or no window).
int runFloor(double seconds);
