// The game's native entry, run by the toolkit's glue when Java loads the library.
#include <android/log.h>

#include <memory>

#include "app/GameApplication.h"
#include "library/native_entry.h"
#include "toolkit/core/log.h"

void ninepiece_android_app_init(JNIEnv* /*env*/) {
  // Host builds of liblog drop debug lines unless told otherwise.
  const int minimum = __android_log_get_minimum_priority();
  if (minimum == ANDROID_LOG_DEFAULT || minimum > ANDROID_LOG_DEBUG)
    __android_log_set_minimum_priority(ANDROID_LOG_DEBUG);
  __android_log_print(ANDROID_LOG_DEBUG, "main", "%s", __func__);

  tk::setLogTag("ninepiece");
  tk::Application::install(std::make_unique<GameApplication>());
}
