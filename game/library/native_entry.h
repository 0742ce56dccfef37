// The game's native entry. The glue calls it once from JNI_OnLoad, after the Java VM has
// been captured, so that the game can create its application object.
#pragma once

#include <jni.h>

void ninepiece_android_app_init(JNIEnv* env);
