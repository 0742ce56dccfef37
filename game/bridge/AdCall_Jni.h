// The game's requests to the Android host activity, each one static Java method reached
// through JNI. Fire-and-forget: a missing host method makes the call a no-op.
#pragma once

// JNI class path of the host activity.
inline constexpr const char* HOST_ACTIVITY_CLASS = "org/ninepiece/AppActivity";

class AdCall_Jni {
 public:
  AdCall_Jni() = delete;
  static void showFullScreenAd();                 // "showInterstitial" ()V
  static void showChartboostSmallInterstitial();  // "showChartboostInterstitial" ()V
  static void BackButtonClicked();                // "BackButtonClicked" ()V
  static bool isFull_PageAdAvailable();           // "isInterstitialAvailable" ()Z
  static void shareGame();                        // "shareGame" ()V
  static void showSmallBanner();                  // "bannerEnabled" ()V
  static void showChartBoostRewardVideo();        // "showChartBoostRewardVideo" ()V
  static void showAppLovinInterstitial();         // "showAppLovinInterstitial" ()V
  static void Open_Share_Sheet();                 // "SaveImageAndroidJNI" (Ljava/lang/String;)V
};

void SaveImageAndroidJNI(bool flag);  // "SaveImageAndroidJNI" (Z)V
