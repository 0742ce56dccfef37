package org.ninepiece;

/** A test host that records every call the bridge makes, for the test to read back. */
public final class AppActivity {
  /** One line per call: the method, its parameter type and the argument received. */
  public static final StringBuilder calls = new StringBuilder();
  /** How many calls arrived since the test last cleared the record. */
  public static int callCount;
  /** The name of the thread the latest call ran on. */
  public static String lastThread = "";
  /** What isInterstitialAvailable answers; the test sets it. */
  public static boolean interstitialAvailable;

  private AppActivity() {}

  private static void record(String call) {
    calls.append(call).append('\n');
    ++callCount;
    lastThread = Thread.currentThread().getName();
  }

  public static void clear() {
    calls.setLength(0);
    callCount = 0;
    lastThread = "";
  }

  public static void showInterstitial() { record("showInterstitial()"); }
  public static void showChartboostInterstitial() { record("showChartboostInterstitial()"); }
  public static void BackButtonClicked() { record("BackButtonClicked()"); }
  public static boolean isInterstitialAvailable() {
    record("isInterstitialAvailable()");
    return interstitialAvailable;
  }
  public static void shareGame() { record("shareGame()"); }
  public static void bannerEnabled() { record("bannerEnabled()"); }
  public static void showChartBoostRewardVideo() { record("showChartBoostRewardVideo()"); }
  public static void showAppLovinInterstitial() { record("showAppLovinInterstitial()"); }
  public static void SaveImageAndroidJNI(boolean flag) {
    record("SaveImageAndroidJNI(boolean " + flag + ")");
  }
  public static void SaveImageAndroidJNI(String fileName) {
    record("SaveImageAndroidJNI(String [" + fileName + "])");
  }
}
