// Finds a static Java method for a call from native code, on whatever thread asks.
//
// The JavaVM and the application's class loader are captured once: by the library's
// JNI_OnLoad (when Java loads us) or by a program that embeds the JVM. Classes are found
// through that class loader, so lookups also work from threads the JVM did not create
// (they are attached on first use). Without a JVM every lookup fails cleanly.
#pragma once

#include <jni.h>

namespace tk::jni {

struct StaticMethodInfo {
  JNIEnv* env = nullptr;
  jclass classID = nullptr;  // a local reference: the caller deletes it
  jmethodID methodID = nullptr;
};

// Captures the VM; `classLoaderSource` is any class loaded by the application's class
// loader (may be null: the system class loader is used).
void captureJavaVM(JavaVM* vm, JNIEnv* env, jclass classLoaderSource);
// Forgets the VM (the embedding program is about to destroy it).
void releaseJavaVM();
JavaVM* javaVM();

// The calling thread's environment, attaching the thread when needed; null without a VM.
JNIEnv* currentEnv();

// On failure: one log line naming class, method and signature, the pending Java exception
// cleared, and `info` left without a class reference.
bool getStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* methodName,
                         const char* signature);

// After a call into Java: if an exception is pending, logs it (class and message) and
// clears it. Returns true when one was pending.
bool clearPendingException(JNIEnv* env, const char* context);

}  // namespace tk::jni
