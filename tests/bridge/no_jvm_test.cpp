// The lookup service and the bridge in a process that has no Java VM at all (as the
// desktop runner and the headless game tests are): every lookup fails cleanly.
#include <gmock/gmock.h>

#include "bridge_cases.h"
#include "log_capture.h"
#include "toolkit/jni/jni_lookup.h"

namespace bridge_test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

TEST(NoJavaVm, LookupFailsWithOneLineNamingTheMethod) {
  LogCapture log;
  EXPECT_EQ(tk::jni::javaVM(), nullptr);
  EXPECT_EQ(tk::jni::currentEnv(), nullptr);
  tk::jni::StaticMethodInfo info;
  EXPECT_FALSE(
      tk::jni::getStaticMethodInfo(info, "org/ninepiece/AppActivity", "showInterstitial", "()V"));
  EXPECT_EQ(info.env, nullptr);
  EXPECT_EQ(info.classID, nullptr);
  EXPECT_THAT(log.take(), ElementsAre(AllOf(HasSubstr("org/ninepiece/AppActivity"),
                                            HasSubstr("showInterstitial"), HasSubstr("()V"))));
}

TEST(NoJavaVm, ExceptionCheckWithoutAnEnvironmentDoesNothing) {
  LogCapture log;
  EXPECT_FALSE(tk::jni::clearPendingException(nullptr, "org/ninepiece/AppActivity",
                                              "showInterstitial", "()V"));
  EXPECT_TRUE(log.take().empty());
}

class NoJavaVmBridge : public testing::TestWithParam<BridgeCase> {};

TEST_P(NoJavaVmBridge, CallIsANoOpWithTheDocumentedLines) {
  const BridgeCase& c = GetParam();
  LogCapture log;
  EXPECT_EQ(c.call(), fallbackResult(c));
  EXPECT_THAT(log.take(), ElementsAreArray(missingMethodLines(c)));
}

INSTANTIATE_TEST_SUITE_P(AllTen, NoJavaVmBridge, testing::ValuesIn(bridgeCases()), caseName);

}  // namespace
}  // namespace bridge_test
