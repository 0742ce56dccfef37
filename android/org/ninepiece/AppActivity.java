package org.ninepiece;

import java.io.File;

/**
 * The desktop host of the game: loads the native library, hands the main thread to the
 * game's frame loop, and answers the game's static calls. A desktop shows no
 * advertisements, shares nothing and saves no images; the Back key of the title screen
 * closes the game.
 */
public final class AppActivity {
  /** System property naming the game's native library file; unset: java.library.path. */
  public static final String LIBRARY_PROPERTY = "ninepiece.library";

  private AppActivity() {}

  public static void main(String[] args) {
    String library = System.getProperty(LIBRARY_PROPERTY);
    if (library != null && !library.isEmpty()) {
      System.load(new File(library).getAbsolutePath());
    } else {
      System.loadLibrary("ninepiece");
    }
    System.exit(runFrameLoop(args));
  }

  /** Runs the game on this thread until its loop ends; returns the exit code. */
  private static native int runFrameLoop(String[] args);

  /** Ends the game's frame loop after the current frame. */
  private static native void quitFrameLoop();

  public static void showInterstitial() {
    System.out.println("AppActivity: showInterstitial (no advertisements on the desktop)");
  }

  public static void showChartboostInterstitial() {
    System.out.println(
        "AppActivity: showChartboostInterstitial (no advertisements on the desktop)");
  }

  public static boolean isInterstitialAvailable() {
    return false;
  }

  /** The title screen's Back key: on the desktop it closes the game. */
  public static void BackButtonClicked() {
    quitFrameLoop();
  }

  public static void shareGame() {}

  public static void bannerEnabled() {}

  public static void showChartBoostRewardVideo() {}

  public static void showAppLovinInterstitial() {}

  public static void SaveImageAndroidJNI(boolean flag) {}

  public static void SaveImageAndroidJNI(String fileName) {}
}
