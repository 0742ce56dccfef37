/*
 * Finds static Java methods by class path, name and signature for native code on whatever thread
 * it runs, and logs a failed lookup. captureJavaVM has to run first: it stores the VM and a class
 * loader in one mutex-guarded record, which releaseJavaVM empties again. A lookup copies that
 * record, gets the calling thread's JNIEnv (attaching the thread if needed), loads the class
 * through the stored loader and then asks for the method ID. After the Java call itself,
 * clearPendingException logs and removes what the call threw, so that the thread can go on using
 * JNI.
 */
#include "toolkit/jni/jni_lookup.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "toolkit/core/log.h"

namespace tk::jni {
namespace {

// What captureJavaVM keeps: the VM and the loader (a global reference) that finds classes.
struct Captured {
  JavaVM* vm = nullptr;
  jobject loader = nullptr;
  jmethodID loadClass = nullptr;
};

// One JVM per process: what captureJavaVM kept is the process's.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::mutex capturedMutex;
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
Captured captured;

// Returns a copy, so that callers make their JNI calls without holding the mutex. It is not
// recursive, and currentEnv() takes it again through javaVM().
Captured snapshot() {
  std::lock_guard<std::mutex> lock(capturedMutex);
  return captured;
}

// Detaches a thread that currentEnv() attached, when the thread ends.
struct ThreadAttachment {
  // Stays null on a thread that was already attached when currentEnv() ran; such a thread is not
  // detached here.
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    // After a release, or a capture of a different VM, the pointers differ and the old VM is not
    // called.
    if (vm != nullptr && vm == javaVM()) vm->DetachCurrentThread();
  }
};
// One for each thread.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
thread_local ThreadAttachment threadAttachment;

// Clears a pending exception; true when there was one.
bool clearedException(JNIEnv* env) {
  // Most JNI functions must not be called while an exception is pending, so the lookups here run
  // this check straight after a call that can throw, before the next one.
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// The calling thread's context class loader (a local reference), or null.
jobject contextClassLoader(JNIEnv* env) {
  jclass threadClass = env->FindClass("java/lang/Thread");
  if (clearedException(env) || threadClass == nullptr) return nullptr;
  jobject loader = nullptr;
  jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
  if (clearedException(env)) current = nullptr;
  // A non-null getLoader implies a non-null current, so the test below covers both IDs.
  jmethodID getLoader = current == nullptr ? nullptr
                                           : env->GetMethodID(threadClass, "getContextClassLoader",
                                                              "()Ljava/lang/ClassLoader;");
  if (clearedException(env)) getLoader = nullptr;
  if (getLoader != nullptr) {
    jobject thread = env->CallStaticObjectMethod(threadClass, current);
    if (!clearedException(env) && thread != nullptr) {
      loader = env->CallObjectMethod(thread, getLoader);
      if (clearedException(env)) loader = nullptr;
    }
    // A natively attached thread has no return to Java that would free its local references; they
    // would pile up until it detaches.
    if (thread != nullptr) env->DeleteLocalRef(thread);
  }
  env->DeleteLocalRef(threadClass);
  return loader;
}

// The system class loader (a local reference), or null.
jobject systemClassLoader(JNIEnv* env) {
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  if (clearedException(env) || loaderClass == nullptr) return nullptr;
  jobject loader = nullptr;
  jmethodID getSystem =
      env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
  if (!clearedException(env) && getSystem != nullptr) {
    loader = env->CallStaticObjectMethod(loaderClass, getSystem);
    if (clearedException(env)) loader = nullptr;
  }
  env->DeleteLocalRef(loaderClass);
  return loader;
}

// The calling thread's context class loader, else the system class loader (a local
// reference), or null when neither can be had.
jobject defaultClassLoader(JNIEnv* env) {
  jobject loader = contextClassLoader(env);
  return loader != nullptr ? loader : systemClassLoader(env);
}

// A local reference to the class at `classPath`, through the captured class loader.
jclass findClass(JNIEnv* env, const Captured& state, const char* classPath) {
  // FindClass on a natively attached thread searches the system class loader, which may not know
  // the application's classes. It is the fallback for when no loader could be captured.
  if (state.loader == nullptr || state.loadClass == nullptr) {
    jclass found = env->FindClass(classPath);
    return clearedException(env) ? nullptr : found;
  }
  // loadClass expects dots where JNI paths have slashes: "java/lang/String" becomes
  // "java.lang.String". A '$' before a nested class name stays as it is.
  std::string binaryName(classPath);
  std::replace(binaryName.begin(), binaryName.end(), '/', '.');
  jstring name = env->NewStringUTF(binaryName.c_str());
  if (clearedException(env) || name == nullptr) return nullptr;
  jobject found = env->CallObjectMethod(state.loader, state.loadClass, name);
  // Kept in a variable because the check also clears the exception; a second check would find
  // nothing.
  const bool threw = clearedException(env);
  env->DeleteLocalRef(name);
  if (threw) {
    if (found != nullptr) env->DeleteLocalRef(found);
    return nullptr;
  }
  return static_cast<jclass>(found);
}

void logLookupFailure(const char* classPath, const char* methodName, const char* signature,
                      const char* reason) {
  tk::log("Failed to find static method %s of class %s with signature %s (%s)",
          methodName ? methodName : "(null)", classPath ? classPath : "(null)",
          signature ? signature : "(null)", reason);
}

// The exception's toString(), or a placeholder when even that fails.
std::string describe(JNIEnv* env, jthrowable throwable) {
  // Must be entered with no exception pending, since it calls into Java. Any step that fails
  // leaves this placeholder in place.
  std::string text = "(no description)";
  jclass throwableClass = env->GetObjectClass(throwable);
  jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
  if (!clearedException(env) && toString != nullptr) {
    auto description = static_cast<jstring>(env->CallObjectMethod(throwable, toString));
    if (!clearedException(env) && description != nullptr) {
      const char* chars = env->GetStringUTFChars(description, nullptr);
      if (!clearedException(env) && chars != nullptr) {
        text = chars;
        env->ReleaseStringUTFChars(description, chars);
      }
    }
    if (description != nullptr) env->DeleteLocalRef(description);
  }
  env->DeleteLocalRef(throwableClass);
  return text;
}

}  // namespace

// Replaces an earlier capture; a null vm just releases it. With a null env the calling thread must
// already be attached, otherwise nothing is captured.
void captureJavaVM(JavaVM* vm, JNIEnv* env, jobject classLoader) {
  releaseJavaVM();
  if (vm == nullptr) return;
  if (env == nullptr && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
    tk::log("JNI: the thread that hands over the Java VM is not attached to it");
    return;
  }

  Captured state;
  state.vm = vm;
  // Holds a reference only when the loader was looked up here, so the cleanup below leaves the
  // caller's classLoader alone.
  jobject localLoader = classLoader != nullptr ? nullptr : defaultClassLoader(env);
  jobject loader = classLoader != nullptr ? classLoader : localLoader;
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  if (!clearedException(env) && loaderClass != nullptr) {
    // The ID comes from the base class, yet a call through it runs the actual loader's override.
    state.loadClass =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (clearedException(env)) state.loadClass = nullptr;
    env->DeleteLocalRef(loaderClass);
  }
  if (loader != nullptr && state.loadClass != nullptr) {
    // A local reference would end with this native call and be useless on other threads; a global
    // one lasts until releaseJavaVM deletes it.
    state.loader = env->NewGlobalRef(loader);
  } else {
    tk::log("JNI: no class loader available; classes are found with FindClass");
  }
  if (localLoader != nullptr) env->DeleteLocalRef(localLoader);

  std::lock_guard<std::mutex> lock(capturedMutex);
  captured = state;
}

void releaseJavaVM() {
  // The record is emptied under the lock and the reference deleted after it, so a second call
  // finds nulls and returns.
  Captured old;
  {
    std::lock_guard<std::mutex> lock(capturedMutex);
    old = captured;
    captured = Captured{};
  }
  if (old.vm == nullptr || old.loader == nullptr) return;
  JNIEnv* env = nullptr;
  if (old.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
    env->DeleteGlobalRef(old.loader);
  }
}

JavaVM* javaVM() {
  std::lock_guard<std::mutex> lock(capturedMutex);
  return captured.vm;
}

JNIEnv* currentEnv() {
  JavaVM* vm = javaVM();
  if (vm == nullptr) return nullptr;
  JNIEnv* env = nullptr;
  const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (status == JNI_OK) return env;
  // Only a detached thread goes on to be attached; another status, such as an unsupported JNI
  // version, ends here with null.
  if (status != JNI_EDETACHED) {
    tk::log("JNI: GetEnv failed (%d)", static_cast<int>(status));
    return nullptr;
  }
  // A daemon attachment never holds up the VM's shutdown.
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("native"), nullptr};
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    tk::log("JNI: could not attach the current thread to the Java VM");
    return nullptr;
  }
  // Set only after this function's own attach succeeded, which makes the thread's end detach it.
  threadAttachment.vm = vm;
  return env;
}

// Fills info only once both class and method are found. The env and the local class reference it
// then holds are valid on the calling thread only.
bool getStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* methodName,
                         const char* signature) {
  info.reset();
  if (classPath == nullptr || methodName == nullptr || signature == nullptr) {
    logLookupFailure(classPath, methodName, signature, "incomplete request");
    return false;
  }
  // One copy serves the whole lookup, so loader and loadClass come from the same capture.
  const Captured state = snapshot();
  JNIEnv* env = state.vm != nullptr ? currentEnv() : nullptr;
  if (env == nullptr) {
    logLookupFailure(classPath, methodName, signature, "no Java VM");
    return false;
  }
  jclass classID = findClass(env, state, classPath);
  if (classID == nullptr) {
    logLookupFailure(classPath, methodName, signature, "class not found");
    return false;
  }
  // A missing method raises NoSuchMethodError. The call also initializes the class, so a throwing
  // static initializer ends in the same branch.
  jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
  if (clearedException(env) || methodID == nullptr) {
    env->DeleteLocalRef(classID);  // not handed out: nobody else owns it
    logLookupFailure(classPath, methodName, signature, "method not found");
    return false;
  }
  info.env = env;
  info.classID = classID;
  info.methodID = methodID;
  return true;
}

bool clearPendingException(JNIEnv* env, const char* classPath, const char* methodName,
                           const char* signature) {
  if (env == nullptr || !env->ExceptionCheck()) return false;
  // The throwable is fetched before the clear, which would lose it, and described after, because
  // toString() cannot be called while it is pending.
  jthrowable throwable = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string text = "(unknown exception)";
  if (throwable != nullptr) {
    text = describe(env, throwable);
    env->DeleteLocalRef(throwable);
  }
  tk::log("Java exception in %s.%s %s: %s", classPath ? classPath : "(null)",
          methodName ? methodName : "(null)", signature ? signature : "(null)", text.c_str());
  return true;
}

}  // namespace tk::jni
