/*
 * Runs the test program inside one Java VM with CheckJNI on, and keeps three class loaders, each
 * with its own AppActivity. install() points the JNI lookup at one of them, which decides the host
 * that bridge calls reach. The VM's printed text gathers in one string; each JvmTest remembers the
 * length at its start and fails if a warning was added by its end. The VM, its main environment
 * and the hosts exist only between the global SetUp and TearDown.
 */
#include "java_vm.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include <gmock/gmock.h>

#include "toolkit/core/log.h"
#include "toolkit/jni/jni_lookup.h"

namespace bridge_test {
namespace {

// Guards output, since the VM may print from threads of its own.
std::mutex outputMutex;
std::string output;

// The VM's printing hook: everything it prints (CheckJNI warnings too) lands here.
jint JNICALL captureVmOutput(FILE* /*stream*/, const char* format, va_list args) {
  // Formats from a copy, so the caller's argument list is left untouched.
  va_list copy;
  va_copy(copy, args);
  const std::string text = tk::vformat(format, copy);
  va_end(copy);
  {
    std::lock_guard<std::mutex> lock(outputMutex);
    output += text;
  }
  // Still shown on stderr, outside the lock. The length is returned as vfprintf would.
  std::fputs(text.c_str(), stderr);
  return static_cast<jint>(text.size());
}

JavaVM* vm = nullptr;
// Valid only on the thread that created the VM; other threads need an environment of their own.
JNIEnv* env = nullptr;
std::unique_ptr<HostClasses> recording;
std::unique_ptr<HostClasses> bare;
std::unique_ptr<HostClasses> throwing;

// Set-up cannot go on without the VM and its host classes.
void require(JNIEnv* e, bool ok, const char* what) {
  // e is null while there is no VM yet. A pending exception counts as failure even when ok is
  // true, and is described first so that its cause is seen.
  if (e != nullptr && e->ExceptionCheck()) {
    e->ExceptionDescribe();
    e->ExceptionClear();
    ok = false;
  }
  if (!ok) {
    std::fprintf(stderr, "Java VM set-up failed: %s\n", what);
    // Ends the program, because the tests would otherwise go on to use null pointers.
    std::abort();
  }
}

class JavaVmEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    std::vector<JavaVMOption> options;
    for (const char* option : {"-Xcheck:jni", "-Djava.class.path=", "-Xmx128m", "-Xss2m",
                               "-XX:+UseSerialGC", "-XX:-UsePerfData", "-XX:TieredStopAtLevel=1"})
      options.push_back({const_cast<char*>(option), nullptr});
    // This option carries a function pointer in its second field; the VM then prints through that
    // function.
    options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVmOutput)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes creation fail instead of being dropped unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    require(nullptr, JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) == JNI_OK,
            "JNI_CreateJavaVM");
    recording = std::make_unique<HostClasses>(env, RECORDING_HOST_JAR);
    bare = std::make_unique<HostClasses>(env, BARE_HOST_JAR);
    throwing = std::make_unique<HostClasses>(env, THROWING_HOST_JAR);
    recording->install();
  }

  void TearDown() override {
    // The order matters: the lookup lets go of the VM first, then the loaders' global references
    // are deleted, which needs a live environment, and only then is the VM destroyed.
    tk::jni::releaseJavaVM();
    for (auto* host : {&recording, &bare, &throwing}) {
      (*host)->release(env);
      host->reset();
    }
    vm->DestroyJavaVM();
    vm = nullptr;
    env = nullptr;
  }
};

}  // namespace

// Does in JNI what new URLClassLoader(new URL[] {new File(jarPath).toURI().toURL()}, null) does in
// Java. Each step is checked before the next, because JNI calls must not go on with an exception
// pending.
HostClasses::HostClasses(JNIEnv* e, const std::string& jarPath) {
  jclass fileClass = e->FindClass("java/io/File");
  require(e, fileClass != nullptr, "java.io.File");
  jmethodID fileInit = e->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
  jmethodID toURI = e->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;");
  require(e, fileInit != nullptr && toURI != nullptr, "java.io.File methods");
  jclass uriClass = e->FindClass("java/net/URI");
  require(e, uriClass != nullptr, "java.net.URI");
  jmethodID toURL = e->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;");
  require(e, toURL != nullptr, "URI.toURL");
  jclass urlClass = e->FindClass("java/net/URL");
  jclass loaderClass = e->FindClass("java/net/URLClassLoader");
  require(e, urlClass != nullptr && loaderClass != nullptr, "URL classes");
  jmethodID loaderInit =
      e->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V");
  require(e, loaderInit != nullptr, "URLClassLoader constructor");

  jstring path = e->NewStringUTF(jarPath.c_str());
  require(e, path != nullptr, "jar path");
  jobject file = e->NewObject(fileClass, fileInit, path);
  require(e, file != nullptr, jarPath.c_str());
  jobject uri = e->CallObjectMethod(file, toURI);
  require(e, uri != nullptr, "File.toURI");
  jobject url = e->CallObjectMethod(uri, toURL);
  require(e, url != nullptr, "URI.toURL");
  jobjectArray urls = e->NewObjectArray(1, urlClass, url);
  require(e, urls != nullptr, "URL[]");
  // No parent but the bootstrap loader: each jar's AppActivity stays its own.
  jobject loader = e->NewObject(loaderClass, loaderInit, urls, nullptr);
  require(e, loader != nullptr, "URLClassLoader");
  // The local reference is deleted below; the global one keeps the loader alive until release().
  loader_ = e->NewGlobalRef(loader);

  for (jobject local :
       {static_cast<jobject>(fileClass), static_cast<jobject>(uriClass),
        static_cast<jobject>(urlClass), static_cast<jobject>(loaderClass),
        static_cast<jobject>(path), file, uri, url, static_cast<jobject>(urls), loader})
    e->DeleteLocalRef(local);
}

void HostClasses::release(JNIEnv* e) {
  if (loader_ != nullptr) e->DeleteGlobalRef(loader_);
  // Makes a second release do nothing.
  loader_ = nullptr;
}

void HostClasses::install() const { tk::jni::captureJavaVM(vm, env, loader_); }

// Goes through the loader, as FindClass on this thread would not search the jar. loadClass wants
// dots in the name where FindClass wants slashes. The caller owns the local reference returned.
jclass HostClasses::hostClass(JNIEnv* e) const {
  jclass loaderClass = e->FindClass("java/lang/ClassLoader");
  jmethodID loadClass =
      e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  jstring name = e->NewStringUTF("org.ninepiece.AppActivity");
  auto found = static_cast<jclass>(e->CallObjectMethod(loader_, loadClass, name));
  expectNoJavaException(e, "loading the host class");
  e->DeleteLocalRef(name);
  e->DeleteLocalRef(loaderClass);
  return found;
}

JavaVM* javaVM() { return vm; }
JNIEnv* mainEnv() { return env; }
const HostClasses& recordingHost() { return *recording; }
const HostClasses& bareHost() { return *bare; }
const HostClasses& throwingHost() { return *throwing; }

std::string vmOutput() {
  std::lock_guard<std::mutex> lock(outputMutex);
  return output;
}

void expectNoJavaException(JNIEnv* e, const char* after) {
  if (!e->ExceptionCheck()) return;
  e->ExceptionDescribe();
  e->ExceptionClear();
  // Fails the test but lets it run on, with the exception already cleared so that later JNI calls
  // are allowed.
  ADD_FAILURE() << "a Java exception is pending after " << after;
}

void JvmTest::SetUp() { outputMark_ = vmOutput().size(); }

std::string JvmTest::takeVmOutput() {
  const std::string all = vmOutput();
  // The text only grows, so the mark is never past its end. With the mark at 500 and 620
  // characters in all, the last 120 are returned and the mark moves to 620.
  std::string printed = all.substr(outputMark_);
  outputMark_ = all.size();
  return printed;
}

void JvmTest::TearDown() {
  // Cleared here, an exception left pending is blamed on this test and not on the next.
  expectNoJavaException(env, "the test");
  const std::string printed = takeVmOutput();
  for (const char* alarm : {"WARNING", "FATAL"}) {
    const std::size_t at = printed.find(alarm);
    // The message is built only on failure, which matters: substr at npos would throw. It quotes
    // at most 600 characters.
    EXPECT_EQ(at, std::string::npos) << "the VM printed, from its first " << alarm << ":\n"
                                     << printed.substr(at, 600);
  }
}

}  // namespace bridge_test

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  // Registered before the run, so that the VM is up before the first fixture is built;
  // BridgeTest's host_ member needs it in its constructor.
  testing::AddGlobalTestEnvironment(new bridge_test::JavaVmEnvironment);  // gtest owns it
  return RUN_ALL_TESTS();
}
