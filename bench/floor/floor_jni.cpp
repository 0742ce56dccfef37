// The floor as the JVM hosts it: org.ninepiece.floor.Floor's native method.
#include <jni.h>

#include "floor.h"

extern "C" JNIEXPORT jint JNICALL Java_org_ninepiece_floor_Floor_run(JNIEnv*, jclass,
                                                                     jdouble seconds) {
  return runFloor(seconds);
}
