// The JNI lookup of the browser build. A page has no Java VM, so every lookup fails the way
// the desktop lookup fails without one: one log line naming the method, nothing to call, and
// the bridge call that asked becomes a no-op.
#include "toolkit/jni/jni_lookup.h"

#include "toolkit/core/log.h"

namespace tk::jni {

void captureJavaVM(JavaVM*, JNIEnv*, jobject) {}

void releaseJavaVM() {}

JavaVM* javaVM() { return nullptr; }

JNIEnv* currentEnv() { return nullptr; }

bool getStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* methodName,
                         const char* signature) {
  info.reset();
  tk::log("Failed to find static method %s of class %s with signature %s (%s)",
          methodName ? methodName : "(null)", classPath ? classPath : "(null)",
          signature ? signature : "(null)", "no Java VM");
  return false;
}

bool clearPendingException(JNIEnv*, const char*, const char*, const char*) { return false; }

}  // namespace tk::jni
