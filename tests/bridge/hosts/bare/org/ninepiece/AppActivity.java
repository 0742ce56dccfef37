package org.ninepiece;

/** A test host that has none of the methods the bridge calls. */
public final class AppActivity {
  private AppActivity() {}

  /** Same name as a host method, other signature: the lookup must not take it. */
  public static void showInterstitial(int unused) {}
}
