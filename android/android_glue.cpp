// What Java sees of the game's native library: JNI_OnLoad, which captures the VM and the
// application's class loader and runs the game's native entry, and the two native methods
// of the host activity org.ninepiece.AppActivity that hand its thread to the frame loop and
// end that loop.
#include <jni.h>

#include <string>
#include <vector>

#include "desktop/runner.h"
#include "library/native_entry.h"
#include "toolkit/core/application.h"
#include "toolkit/core/log.h"
#include "toolkit/jni/jni_lookup.h"

namespace {

// The Java arguments as a C-style argument vector, with a program name in front.
std::vector<std::string> toArguments(JNIEnv* env, jobjectArray args) {
  std::vector<std::string> arguments{"ninepiece"};
  if (args == nullptr) return arguments;
  const jsize count = env->GetArrayLength(args);
  for (jsize i = 0; i < count; ++i) {
    auto element = static_cast<jstring>(env->GetObjectArrayElement(args, i));
    if (tk::jni::clearPendingException(env, "org/ninepiece/AppActivity", "runFrameLoop",
                                       "([Ljava/lang/String;)I"))
      break;
    if (element == nullptr) continue;
    const char* chars = env->GetStringUTFChars(element, nullptr);
    if (chars != nullptr) {
      arguments.emplace_back(chars);
      env->ReleaseStringUTFChars(element, chars);
    }
    env->DeleteLocalRef(element);
    if (tk::jni::clearPendingException(env, "org/ninepiece/AppActivity", "runFrameLoop",
                                       "([Ljava/lang/String;)I"))
      break;
  }
  return arguments;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  // The loading thread's context class loader is the one that knows the host's classes.
  tk::jni::captureJavaVM(vm, env);
  ninepiece_android_app_init(env);
  return JNI_VERSION_1_6;
}

// static native int runFrameLoop(String[] args): runs the game until its loop ends.
extern "C" JNIEXPORT jint JNICALL Java_org_ninepiece_AppActivity_runFrameLoop(JNIEnv* env, jclass,
                                                                              jobjectArray args) {
  if (tk::Application::instance() == nullptr) {
    tk::log("runFrameLoop: no application is installed");
    return 1;
  }
  std::vector<std::string> arguments = toArguments(env, args);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const tk::sdl::CommandLine line =
      tk::sdl::parseCommandLine(static_cast<int>(arguments.size()), argv.data());
  if (line.exitCode) return *line.exitCode;
  return tk::sdl::runApplication(line.options);
}

// static native void quitFrameLoop(): ends the running loop after the current frame.
extern "C" JNIEXPORT void JNICALL Java_org_ninepiece_AppActivity_quitFrameLoop(JNIEnv*, jclass) {
  tk::sdl::quit();
}
