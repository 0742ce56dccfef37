// What glibc gives the game and emscripten's C library lacks: arc4random, the random source
// of the tray draw. Included ahead of every source of the browser build.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
uint32_t arc4random(void);
#ifdef __cplusplus
}
#endif
