// Finds a static Java method for a call from native code, on whatever thread asks.
//
// The JavaVM and the application's class loader are captured once: by the library's
// JNI_OnLoad (when Java loads us) or by a program that embeds the JVM. Classes are found
// through that class loader, so lookups also work from threads the JVM did not create
// (they are attached on first use and detached when they end). Without a JVM every lookup
// fails cleanly.
#pragma once

#include <jni.h>

namespace tk::jni {

struct StaticMethodInfo {
  JNIEnv* env = nullptr;
  jclass classID = nullptr;  // a local reference: the caller deletes it
  jmethodID methodID = nullptr;
};

// Captures the VM and the class loader every lookup goes through (a global reference is
// kept). A null `classLoader` means the calling thread's context class loader, or the
// system class loader when there is none. Capturing again replaces both. Call it while no
// lookup runs on another thread.
void captureJavaVM(JavaVM* vm, JNIEnv* env, jobject classLoader = nullptr);
// Forgets the VM and drops the class loader (the embedding program is about to destroy it).
void releaseJavaVM();
JavaVM* javaVM();

// The calling thread's environment, attaching the thread when needed; null without a VM.
JNIEnv* currentEnv();

// Fills `info` for the static method `methodName` with JNI `signature` of the class at the
// slash-separated `classPath`. On failure: one log line naming class, method and
// signature, no Java exception left pending, and `info` left without a class reference.
bool getStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* methodName,
                         const char* signature);

// To be called after every call into Java: if an exception is pending, logs it (naming the
// method that threw and the exception's text) and clears it. Returns true when one was.
bool clearPendingException(JNIEnv* env, const char* classPath, const char* methodName,
                           const char* signature);

}  // namespace tk::jni
