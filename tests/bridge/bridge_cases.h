// The ten bridge calls as a table: what each asks of the host and which lines it logs on
// each of its paths. Shared by the suites with and without a Java VM.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "bridge/AdCall_Jni.h"

namespace bridge_test {

struct BridgeCase {
  const char* function;                       // the bridge function, for test names
  std::function<std::optional<bool>()> call;  // the result, for the one call that has one
  const char* method;                         // host static method
  const char* signature;                      // its JNI signature
  const char* received;                       // what the recording host writes down
  std::vector<std::string> before;            // bridge lines before the lookup
  std::vector<std::string> whenFound;         // bridge lines after a successful lookup
  std::vector<std::string> whenMissing;       // bridge lines after a failed lookup
};

inline void PrintTo(const BridgeCase& c, std::ostream* os) { *os << c.function; }

inline std::optional<bool> noResult(void (*call)()) {
  call();
  return std::nullopt;
}

inline const std::vector<BridgeCase>& bridgeCases() {
  static const std::vector<BridgeCase> cases = {
      {"showFullScreenAd",
       [] { return noResult(AdCall_Jni::showFullScreenAd); },
       "showInterstitial",
       "()V",
       "showInterstitial()",
       {},
       {},
       {}},
      {"showChartboostSmallInterstitial",
       [] { return noResult(AdCall_Jni::showChartboostSmallInterstitial); },
       "showChartboostInterstitial",
       "()V",
       "showChartboostInterstitial()",
       {},
       {},
       {}},
      {"BackButtonClicked",
       [] { return noResult(AdCall_Jni::BackButtonClicked); },
       "BackButtonClicked",
       "()V",
       "BackButtonClicked()",
       {},
       {},
       {}},
      {"isFull_PageAdAvailable",
       []() -> std::optional<bool> { return AdCall_Jni::isFull_PageAdAvailable(); },
       "isInterstitialAvailable",
       "()Z",
       "isInterstitialAvailable()",
       {" Befor ..... AdCall-jni Method Called on ....."},
       {"AdCall-jni Method Called on ....."},
       {"Static Method Not Available in Java Class.. Plz Define "}},
      {"shareGame",
       [] { return noResult(AdCall_Jni::shareGame); },
       "shareGame",
       "()V",
       "shareGame()",
       {},
       {},
       {}},
      {"showSmallBanner",
       [] { return noResult(AdCall_Jni::showSmallBanner); },
       "bannerEnabled",
       "()V",
       "bannerEnabled()",
       {},
       {},
       {}},
      {"showChartBoostRewardVideo",
       [] { return noResult(AdCall_Jni::showChartBoostRewardVideo); },
       "showChartBoostRewardVideo",
       "()V",
       "showChartBoostRewardVideo()",
       {},
       {},
       {}},
      {"showAppLovinInterstitial",
       [] { return noResult(AdCall_Jni::showAppLovinInterstitial); },
       "showAppLovinInterstitial",
       "()V",
       "showAppLovinInterstitial()",
       {},
       {},
       {}},
      {"SaveImageAndroidJNI_true",
       []() -> std::optional<bool> {
         SaveImageAndroidJNI(true);
         return std::nullopt;
       },
       "SaveImageAndroidJNI",
       "(Z)V",
       "SaveImageAndroidJNI(boolean true)",
       {},
       {},
       {}},
      {"SaveImageAndroidJNI_false",
       []() -> std::optional<bool> {
         SaveImageAndroidJNI(false);
         return std::nullopt;
       },
       "SaveImageAndroidJNI",
       "(Z)V",
       "SaveImageAndroidJNI(boolean false)",
       {},
       {},
       {}},
      {"Open_Share_Sheet",
       [] { return noResult(AdCall_Jni::Open_Share_Sheet); },
       "SaveImageAndroidJNI",
       "(Ljava/lang/String;)V",
       "SaveImageAndroidJNI(String [Image_Save.png])",
       {"hello i am call"},
       {"hello i am calling"},
       {}},
  };
  return cases;
}

// The answer a call gives when the host could not answer: false for the query, none else.
inline std::optional<bool> fallbackResult(const BridgeCase& c) {
  return std::string(c.signature).back() == 'Z' ? std::optional<bool>(false) : std::nullopt;
}

// The lookup service's own line for a failed lookup: it names class, method and signature.
inline testing::Matcher<std::string> lookupFailureLine(const BridgeCase& c) {
  return testing::AllOf(testing::HasSubstr(HOST_ACTIVITY_CLASS), testing::HasSubstr(c.method),
                        testing::HasSubstr(c.signature));
}

// The lines of a call whose method the host lacks.
inline std::vector<testing::Matcher<std::string>> missingMethodLines(const BridgeCase& c) {
  std::vector<testing::Matcher<std::string>> lines;
  for (const std::string& line : c.before) lines.emplace_back(line);
  lines.push_back(lookupFailureLine(c));
  for (const std::string& line : c.whenMissing) lines.emplace_back(line);
  return lines;
}

inline std::string caseName(const testing::TestParamInfo<BridgeCase>& info) {
  return info.param.function;
}

}  // namespace bridge_test
