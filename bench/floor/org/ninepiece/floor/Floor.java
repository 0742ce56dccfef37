package org.ninepiece.floor;

import java.io.File;

/** Loads the floor's native library and runs its window for the given seconds (default 5). */
public final class Floor {
  private Floor() {}

  public static void main(String[] args) {
    System.load(new File(System.getProperty("ninepiece.floor.library")).getAbsolutePath());
    System.exit(run(args.length > 0 ? Double.parseDouble(args[0]) : 5));
  }

  private static native int run(double seconds);
}
