// The JNI lookup service against a real VM: which class it finds, how it fails, and that it
// serves threads the VM did not create.
#include "toolkit/jni/jni_lookup.h"

#include <thread>

#include <gmock/gmock.h>

#include "java_vm.h"
#include "log_capture.h"

namespace bridge_test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The slash form that JNI uses; the failure tests also expect it in the log lines.
constexpr const char* kHost = "org/ninepiece/AppActivity";

// Thread.activeCount(): attached native threads count while attached.
int liveJavaThreads(JNIEnv* env) {
  jclass threadClass = env->FindClass("java/lang/Thread");
  jmethodID activeCount = env->GetStaticMethodID(threadClass, "activeCount", "()I");
  // Counts the threads in the caller's thread group and its subgroups, so the tests compare two
  // counts taken on the same thread and do not rely on the number itself.
  const jint count = env->CallStaticIntMethod(threadClass, activeCount);
  expectNoJavaException(env, "Thread.activeCount");
  env->DeleteLocalRef(threadClass);
  return count;
}

using JniLookupTest = JvmTest;

// Both jars define a class of the same name, so finding one is not enough: each round compares it
// with the class loaded straight from the installed host. The second round also shows that a new
// capture replaces the loader of the first.
TEST_F(JniLookupTest, FindsTheHostClassThroughTheCapturedLoader) {
  for (const HostClasses* host : {&recordingHost(), &throwingHost()}) {
    host->install();
    tk::jni::StaticMethodInfo info;
    ASSERT_TRUE(tk::jni::getStaticMethodInfo(info, kHost, "showInterstitial", "()V"));
    EXPECT_EQ(info.env, mainEnv());
    EXPECT_NE(info.methodID, nullptr);
    // A local reference is valid only on this thread and has to be deleted; the info object does
    // that when it goes out of scope.
    EXPECT_EQ(mainEnv()->GetObjectRefType(info.classID), JNILocalRefType);
    // A loader returns the same Class object for a repeated name, so identity is a fair test here.
    jclass expected = host->hostClass(mainEnv());
    EXPECT_TRUE(mainEnv()->IsSameObject(info.classID, expected));
    mainEnv()->DeleteLocalRef(expected);
  }
  recordingHost().install();
}

// Sets the main thread's context class loader; answers the one it replaced (local ref).
jobject swapContextClassLoader(JNIEnv* env, jobject loader) {
  jclass threadClass = env->FindClass("java/lang/Thread");
  jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
  jmethodID get =
      env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
  jmethodID set =
      env->GetMethodID(threadClass, "setContextClassLoader", "(Ljava/lang/ClassLoader;)V");
  jobject thread = env->CallStaticObjectMethod(threadClass, current);
  expectNoJavaException(env, "Thread.currentThread");
  jobject previous = env->CallObjectMethod(thread, get);
  expectNoJavaException(env, "getContextClassLoader");
  // The new loader is set after the old one has been read. The caller owns the returned reference
  // and needs it to undo the swap.
  env->CallVoidMethod(thread, set, loader);
  expectNoJavaException(env, "setContextClassLoader");
  env->DeleteLocalRef(thread);
  env->DeleteLocalRef(threadClass);
  return previous;
}

TEST_F(JniLookupTest, WithoutAGivenLoaderUsesTheContextClassLoader) {
  // As JNI_OnLoad captures it: the loading thread's context class loader.
  JNIEnv* env = mainEnv();
  jobject previous = swapContextClassLoader(env, throwingHost().loader());
  // No loader is passed, so the service has to take the one just set on this thread. The throwing
  // host is used because the recording one was already installed and would hide a capture that
  // changed nothing.
  tk::jni::captureJavaVM(javaVM(), env);
  tk::jni::StaticMethodInfo info;
  ASSERT_TRUE(tk::jni::getStaticMethodInfo(info, kHost, "showInterstitial", "()V"));
  jclass expected = throwingHost().hostClass(env);
  EXPECT_TRUE(env->IsSameObject(info.classID, expected));
  env->DeleteLocalRef(expected);

  // Puts the original loader back before its reference is deleted. The second swap returns a new
  // reference to the throwing host's loader, which needs deleting too.
  jobject ours = swapContextClassLoader(env, previous);
  env->DeleteLocalRef(ours);
  env->DeleteLocalRef(previous);
  recordingHost().install();
}

// One lookup that must fail; what names the case in the failure trace.
struct FailedLookup {
  const char* what;
  const char* classPath;
  const char* method;
  const char* signature;
};

TEST_F(JniLookupTest, FailsWithOneLineAndNoPendingException) {
  // Each row spoils one part of a lookup that otherwise works. The return type is part of a JNI
  // signature, so a method that exists is still not found when only that differs.
  const FailedLookup cases[] = {
      {"unknown class", "org/ninepiece/NoSuchActivity", "showInterstitial", "()V"},
      {"unknown method", kHost, "showNothing", "()V"},
      {"other signature", kHost, "showInterstitial", "(I)V"},
      {"other return type", kHost, "isInterstitialAvailable", "()V"},
      {"malformed signature", kHost, "showInterstitial", "("},
  };
  LogCapture log;
  for (const FailedLookup& c : cases) {
    SCOPED_TRACE(c.what);
    tk::jni::StaticMethodInfo info;
    // Any non-null value would do; it is not a real class reference and must not be used as one.
    info.classID = reinterpret_cast<jclass>(&info);  // stale values must not survive
    EXPECT_FALSE(tk::jni::getStaticMethodInfo(info, c.classPath, c.method, c.signature));
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    EXPECT_FALSE(mainEnv()->ExceptionCheck());
    // take() empties the capture on each pass, so ElementsAre with one matcher demands exactly one
    // line per case.
    EXPECT_THAT(log.take(), ElementsAre(AllOf(HasSubstr(c.classPath), HasSubstr(c.method),
                                              HasSubstr(c.signature))));
  }
}

TEST_F(JniLookupTest, ServesAThreadTheVmDidNotCreateAndLetsItGo) {
  const int threadsBefore = liveJavaThreads(mainEnv());
  // The worker writes these and the main thread reads them after join(), which orders the accesses
  // without a lock.
  bool found = false;
  bool sameEnvTwice = false;
  JNIEnv* threadEnv = nullptr;
  std::thread worker([&] {
    threadEnv = tk::jni::currentEnv();
    sameEnvTwice = tk::jni::currentEnv() == threadEnv;
    tk::jni::StaticMethodInfo info;
    // The host jar is on no class path: only the captured loader can find it here.
    found = tk::jni::getStaticMethodInfo(info, kHost, "showInterstitial", "()V");
  });
  worker.join();
  EXPECT_TRUE(found);
  // The worker's environment is no longer usable once its thread has ended, so the pointer is only
  // compared.
  EXPECT_NE(threadEnv, nullptr);
  EXPECT_NE(threadEnv, mainEnv());
  EXPECT_TRUE(sameEnvTwice);
  // An equal count shows that the worker was detached by the time join() returned, without any
  // explicit call in the thread.
  EXPECT_EQ(liveJavaThreads(mainEnv()), threadsBefore);
}

TEST_F(JniLookupTest, CheckJniWatchSeesLeaksAndUncheckedExceptions) {
  // The other JVM suites rely on this watch; make sure it would see their faults.
  JNIEnv* env = mainEnv();
  // The frame promises room for one local reference, so the 40 left behind below go far enough
  // past it for CheckJNI to warn.
  ASSERT_EQ(env->PushLocalFrame(1), JNI_OK);
  for (int i = 0; i < 40; ++i) {
    tk::jni::StaticMethodInfo info;
    ASSERT_TRUE(tk::jni::getStaticMethodInfo(info, kHost, "clear", "()V"));
    // Gives up ownership, so the destructor leaves the reference in the frame.
    info.release();  // never deleted
  }
  // Popping the frame frees the leaked references, so they do not burden the rest of the test.
  env->PopLocalFrame(nullptr);
  // Taking the output also keeps this deliberate warning from failing the test in TearDown.
  EXPECT_THAT(takeVmOutput(), HasSubstr("WARNING: JNI local refs"));

  // The same lookups, each one deleting its own class reference when it ends.
  ASSERT_EQ(env->PushLocalFrame(1), JNI_OK);
  for (int i = 0; i < 40; ++i) {
    tk::jni::StaticMethodInfo info;
    ASSERT_TRUE(tk::jni::getStaticMethodInfo(info, kHost, "clear", "()V"));
    tk::jni::StaticMethodInfo again;
    // Both objects end with each pass and the reference goes with them, so the frame never fills
    // up over the 40 passes.
    again = std::move(info);  // a moved lookup still deletes it once
  }
  env->PopLocalFrame(nullptr);
  EXPECT_THAT(takeVmOutput(), Not(HasSubstr("WARNING: JNI local refs")));

  tk::jni::StaticMethodInfo info;
  ASSERT_TRUE(tk::jni::getStaticMethodInfo(info, kHost, "clear", "()V"));
  // A Java call may throw, so CheckJNI wants an exception check before the next JNI function;
  // FindClass follows without one and draws the warning, although nothing was thrown.
  env->CallStaticVoidMethod(info.classID, info.methodID);
  jclass unchecked = env->FindClass("java/lang/Object");  // no exception check before it
  env->DeleteLocalRef(unchecked);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_THAT(takeVmOutput(), HasSubstr("WARNING in native method"));
}

TEST_F(JniLookupTest, PendingExceptionIsLoggedWithItsTextAndCleared) {
  JNIEnv* env = mainEnv();
  LogCapture log;
  // With nothing pending the call returns false and must log nothing; the single line expected
  // further down covers that too.
  EXPECT_FALSE(tk::jni::clearPendingException(env, kHost, "showInterstitial", "()V"));
  jclass stateError = env->FindClass("java/lang/IllegalStateException");
  ASSERT_EQ(env->ThrowNew(stateError, "out of ads"), 0);
  // DeleteLocalRef is among the few JNI functions allowed while an exception is pending.
  env->DeleteLocalRef(stateError);
  EXPECT_TRUE(tk::jni::clearPendingException(env, kHost, "showInterstitial", "()V"));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_THAT(log.take(),
              ElementsAre(AllOf(HasSubstr("org/ninepiece/AppActivity.showInterstitial ()V"),
                                HasSubstr("java.lang.IllegalStateException: out of ads"))));
  EXPECT_THAT(log.take(), IsEmpty());
}

}  // namespace
}  // namespace bridge_test
