// Finds a static Java method for a call from native code, on whatever thread asks.
//
// The JavaVM and the application's class loader are captured once: by the library's
// JNI_OnLoad (when Java loads us) or by a program that embeds the JVM. Classes are found
// through that class loader, so lookups also work from threads the JVM did not create
// (they are attached on first use and detached when they end). Without a JVM every lookup
// fails cleanly.
#pragma once

#include <jni.h>

#include <utility>

namespace tk::jni {

// A static method found for a call. It owns its class reference (a local reference of the
// thread that looked it up) and deletes it when it ends or is found again; use it on that
// thread only.
struct StaticMethodInfo {
  StaticMethodInfo() = default;
  ~StaticMethodInfo() { reset(); }
  StaticMethodInfo(StaticMethodInfo&& other) noexcept { *this = std::move(other); }
  StaticMethodInfo& operator=(StaticMethodInfo&& other) noexcept {
    if (this != &other) {
      reset();
      env = std::exchange(other.env, nullptr);
      classID = std::exchange(other.classID, nullptr);
      methodID = std::exchange(other.methodID, nullptr);
    }
    return *this;
  }
  StaticMethodInfo(const StaticMethodInfo&) = delete;
  StaticMethodInfo& operator=(const StaticMethodInfo&) = delete;

  // Deletes the class reference and forgets the method.
  void reset() {
    if (env != nullptr && classID != nullptr) env->DeleteLocalRef(classID);
    env = nullptr;
    classID = nullptr;
    methodID = nullptr;
  }
  // Hands the class reference over to the caller, who deletes it from then on.
  jclass release() {
    env = nullptr;
    methodID = nullptr;
    return std::exchange(classID, nullptr);
  }

  JNIEnv* env = nullptr;
  jclass classID = nullptr;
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
// signature, no Java exception left pending, and `info` left empty.
bool getStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* methodName,
                         const char* signature);

// To be called after every call into Java: if an exception is pending, logs it (naming the
// method that threw and the exception's text) and clears it. Returns true when one was.
bool clearPendingException(JNIEnv* env, const char* classPath, const char* methodName,
                           const char* signature);

}  // namespace tk::jni
