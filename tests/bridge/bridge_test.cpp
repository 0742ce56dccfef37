// The host bridge against real Java host classes: a recording host, a host without the
// methods and a host whose methods throw.
#include <sstream>
#include <thread>

#include <gmock/gmock.h>

#include "bridge/AdCall_Jni.h"
#include "bridge_cases.h"
#include "java_vm.h"
#include "log_capture.h"

namespace bridge_test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Matcher;

// Reads and writes the recording host's static fields.
class RecordingHost {
 public:
  // Holds a local reference to the class until the destructor. Since env_ belongs to the main
  // thread, this object must be used there only. It reads the recording host's class whichever
  // host is installed.
  RecordingHost() : env_(mainEnv()), class_(recordingHost().hostClass(env_)) {}
  ~RecordingHost() { env_->DeleteLocalRef(class_); }
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // The calls received since the last take, one per line.
  std::vector<std::string> takeCalls() {
    // Splits on newlines, so "a()\nb()\n" gives two entries and an empty text gives none. Clearing
    // afterwards makes the next take start afresh.
    std::vector<std::string> calls;
    std::istringstream lines(callsText());
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    clear();
    return calls;
  }
  // Compared with an exact total in the call-count test, which therefore relies on the clear() in
  // SetUp.
  int callCount() { return staticInt("callCount"); }
  std::string lastThread() { return staticString("lastThread"); }
  void setInterstitialAvailable(bool available) {
    jfieldID field = env_->GetStaticFieldID(class_, "interstitialAvailable", "Z");
    env_->SetStaticBooleanField(class_, field, available ? JNI_TRUE : JNI_FALSE);
    expectNoJavaException(env_, "setting interstitialAvailable");
  }
  void clear() {
    jmethodID clear = env_->GetStaticMethodID(class_, "clear", "()V");
    env_->CallStaticVoidMethod(class_, clear);
    expectNoJavaException(env_, "AppActivity.clear");
  }

 private:
  std::string callsText() {
    jfieldID field = env_->GetStaticFieldID(class_, "calls", "Ljava/lang/StringBuilder;");
    jobject builder = env_->GetStaticObjectField(class_, field);
    jclass builderClass = env_->GetObjectClass(builder);
    jmethodID toString = env_->GetMethodID(builderClass, "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env_->CallObjectMethod(builder, toString));
    expectNoJavaException(env_, "StringBuilder.toString");
    std::string out = javaString(text);
    // Native code on the main thread does not return to Java, so nothing frees these references on
    // its own; left alone they would add up and set off the CheckJNI warning that fails a test.
    for (jobject local : {static_cast<jobject>(text), static_cast<jobject>(builderClass), builder})
      env_->DeleteLocalRef(local);
    return out;
  }
  std::string staticString(const char* name) {
    jfieldID field = env_->GetStaticFieldID(class_, name, "Ljava/lang/String;");
    auto text = static_cast<jstring>(env_->GetStaticObjectField(class_, field));
    std::string out = javaString(text);
    env_->DeleteLocalRef(text);
    return out;
  }
  int staticInt(const char* name) {
    jfieldID field = env_->GetStaticFieldID(class_, name, "I");
    return env_->GetStaticIntField(class_, field);
  }
  // The text must not be null. The characters are copied before they are released, as the pointer
  // is not valid afterwards.
  std::string javaString(jstring text) {
    const char* chars = env_->GetStringUTFChars(text, nullptr);
    std::string out(chars);
    env_->ReleaseStringUTFChars(text, chars);
    return out;
  }

  // Declared before class_, whose initialiser uses it.
  JNIEnv* env_;
  jclass class_;
};

// A plain string becomes a matcher for equality, so the lines of a and then b must match in full.
// Returning matchers lets a caller append looser ones, as the throwing-host test does.
std::vector<Matcher<std::string>> exactly(const std::vector<std::string>& a,
                                          const std::vector<std::string>& b = {}) {
  std::vector<Matcher<std::string>> lines;
  for (const auto* part : {&a, &b})
    for (const std::string& line : *part) lines.emplace_back(line);
  return lines;
}

// Every test starts with the recording host installed, empty, answering false.
class BridgeTest : public JvmTest {
 protected:
  void SetUp() override {
    // The base goes first: it marks the VM's output, so warnings printed by the set-up below count
    // against this test too.
    JvmTest::SetUp();
    recordingHost().install();
    host_.clear();
    host_.setInterstitialAvailable(false);
  }
  void TearDown() override {
    // A test may have left the bare or the throwing host installed.
    recordingHost().install();
    JvmTest::TearDown();
  }
  RecordingHost host_;
};

// BridgeTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BridgeCallTest : public BridgeTest, public testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeCallTest, ReachesTheHostMethodWithItsArguments) {
  const BridgeCase& c = GetParam();
  LogCapture log;
  // SetUp made the host answer false, so the query's real answer equals its fallback here. The
  // calls without a result give nullopt.
  EXPECT_EQ(c.call(), fallbackResult(c));
  EXPECT_THAT(host_.takeCalls(), ElementsAre(c.received));
  EXPECT_THAT(log.take(), ElementsAreArray(exactly(c.before, c.whenFound)));
}

TEST_P(BridgeCallTest, IsANoOpWhenTheHostLacksTheMethod) {
  const BridgeCase& c = GetParam();
  bareHost().install();
  LogCapture log;
  EXPECT_EQ(c.call(), fallbackResult(c));
  EXPECT_FALSE(mainEnv()->ExceptionCheck());
  EXPECT_THAT(log.take(), ElementsAreArray(missingMethodLines(c)));
  // host_ still reads the recording class, so this shows that the call did not reach the host
  // installed before.
  EXPECT_THAT(host_.takeCalls(), IsEmpty());
}

TEST_P(BridgeCallTest, ClearsAndLogsWhatAThrowingHostThrows) {
  const BridgeCase& c = GetParam();
  throwingHost().install();
  LogCapture log;
  EXPECT_EQ(c.call(), fallbackResult(c));
  EXPECT_FALSE(mainEnv()->ExceptionCheck());
  // The lookup succeeds on this host, so the lines of a found method come first and the line about
  // the exception follows.
  std::vector<Matcher<std::string>> lines = exactly(c.before, c.whenFound);
  lines.push_back(AllOf(HasSubstr(c.method), HasSubstr(c.signature),
                        HasSubstr("java.lang.IllegalStateException: host failed in")));
  EXPECT_THAT(log.take(), ElementsAreArray(lines));

  // The thread is fit for the next call.
  recordingHost().install();
  // With an exception still pending, most JNI calls are not allowed, so a second call that arrives
  // shows that the first one was cleared.
  c.call();
  EXPECT_THAT(host_.takeCalls(), ElementsAre(c.received));
}

// The ten functions make eleven rows, as SaveImageAndroidJNI is called once with true and once
// with false. The row names must differ, because they become test names.
INSTANTIATE_TEST_SUITE_P(AllTen, BridgeCallTest, testing::ValuesIn(bridgeCases()), caseName);

TEST_F(BridgeTest, IsFullPageAdAvailableLogsAndAnswersAsTheHostDoes) {
  struct Case {
    const char* what;
    const HostClasses* host;
    bool hostAnswer;
    bool result;
    std::vector<Matcher<std::string>> lines;
  };
  // In the last case the recording host would answer true but is not the one installed, so the
  // expected false can only be the fallback.
  const Case cases[] = {
      {"host answers true",
       &recordingHost(),
       true,
       true,
       {" Befor ..... AdCall-jni Method Called on .....", "AdCall-jni Method Called on .....",
        " Full Page is Loaded "}},
      {"host answers false",
       &recordingHost(),
       false,
       false,
       {" Befor ..... AdCall-jni Method Called on .....", "AdCall-jni Method Called on ....."}},
      {"host lacks the method",
       &bareHost(),
       true,
       false,
       {" Befor ..... AdCall-jni Method Called on .....",
        AllOf(HasSubstr("isInterstitialAvailable"), HasSubstr("()Z")),
        "Static Method Not Available in Java Class.. Plz Define "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.setInterstitialAvailable(c.hostAnswer);
    c.host->install();
    LogCapture log;
    EXPECT_EQ(AdCall_Jni::isFull_PageAdAvailable(), c.result);
    EXPECT_THAT(log.take(), ElementsAreArray(c.lines));
  }
}

TEST_F(BridgeTest, CallsFromAThreadTheJvmDidNotCreateReachTheHost) {
  // True differs from the fallback, so a call that failed on the worker cannot pass for an answer.
  host_.setInterstitialAvailable(true);
  LogCapture log;
  bool answer = false;
  std::thread worker([&answer] {
    AdCall_Jni::showFullScreenAd();
    answer = AdCall_Jni::isFull_PageAdAvailable();
  });
  // The join also makes it sound to read answer without a lock.
  worker.join();
  EXPECT_TRUE(answer);
  EXPECT_EQ(host_.lastThread(), "native");
  EXPECT_THAT(host_.takeCalls(), ElementsAre("showInterstitial()", "isInterstitialAvailable()"));
}

TEST_F(BridgeTest, HundredThousandCallsLeaveNoLocalReferenceBehind) {
  // CheckJNI warns once more than a handful of local references are alive on this thread;
  // JvmTest fails the test on that warning.
  const std::vector<BridgeCase>& cases = bridgeCases();
  constexpr int kCalls = 100000;
  LogCapture log;
  // The rows take turns: 100000 = 11 x 9090 + 10, so each row runs 9090 times and the first ten
  // once more. Each call must reach the host for the count to match.
  for (int i = 0; i < kCalls; ++i) cases[i % cases.size()].call();
  EXPECT_EQ(host_.callCount(), kCalls);
  host_.clear();
}

}  // namespace
}  // namespace bridge_test
