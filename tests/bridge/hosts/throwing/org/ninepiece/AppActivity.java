package org.ninepiece;

/** A test host whose every method throws. */
public final class AppActivity {
  private AppActivity() {}

  private static RuntimeException failure(String method) {
    return new IllegalStateException("host failed in " + method);
  }

  public static void showInterstitial() { throw failure("showInterstitial"); }
  public static void showChartboostInterstitial() { throw failure("showChartboostInterstitial"); }
  public static void BackButtonClicked() { throw failure("BackButtonClicked"); }
  public static boolean isInterstitialAvailable() { throw failure("isInterstitialAvailable"); }
  public static void shareGame() { throw failure("shareGame"); }
  public static void bannerEnabled() { throw failure("bannerEnabled"); }
  public static void showChartBoostRewardVideo() { throw failure("showChartBoostRewardVideo"); }
  public static void showAppLovinInterstitial() { throw failure("showAppLovinInterstitial"); }
  public static void SaveImageAndroidJNI(boolean flag) { throw failure("SaveImageAndroidJNI(boolean)"); }
  public static void SaveImageAndroidJNI(String fileName) { throw failure("SaveImageAndroidJNI(String)"); }
}
