#include "libc_extras.h"

#include <emscripten.h>
#include <unistd.h>

// The browser's cryptographic source (crypto.getRandomValues, behind getentropy), as
// arc4random is a cryptographic source on the desktop; Math.random if that ever fails.
extern "C" uint32_t arc4random(void) {
  uint32_t value = 0;
  if (getentropy(&value, sizeof value) == 0) return value;
  return static_cast<uint32_t>(emscripten_random() * 4294967296.0);
}
