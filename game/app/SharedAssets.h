// The asset files and timings that more than one screen uses, each named once here.
#pragma once

// Sounds. Every effect plays once, at pitch 1.0, pan 0.0 and gain 1.0, and only with sound on.
inline constexpr const char* SOUND_TAP = "Button Tap.wav";
inline constexpr const char* SOUND_MUSIC = "news_intro.mp3";
inline constexpr const char* SOUND_BELL = "Bell.mp3";
inline constexpr const char* SOUND_LEVEL_COMPLETE = "level_complete.mp3";

// Images shown by more than one screen or popup.
inline constexpr const char* IMAGE_HOME = "home.png";
inline constexpr const char* IMAGE_POPUP_BACKGROUND = "popup_bg.png";
inline constexpr const char* IMAGE_REPLAY = "Refresh.png";

// Every scene change fades over this long.
inline constexpr float SCENE_FADE_SECONDS = 0.5f;

// A tapped button grows to this many times its screen scale and back, each way this long.
inline constexpr double PRESS_GROWTH = 1.1;
inline constexpr float PRESS_SECONDS = 0.2f;
