package android.graphics;

import com.vantrel.testing.android.Journal;

/** Android's colour constants and packing helpers (ARGB ints). */
public final class Color {
    public static final int BLACK = 0xFF000000;
    public static final int DKGRAY = 0xFF444444;
    public static final int GRAY = 0xFF888888;
    public static final int LTGRAY = 0xFFCCCCCC;
    public static final int WHITE = 0xFFFFFFFF;
    public static final int RED = 0xFFFF0000;
    public static final int GREEN = 0xFF00FF00;
    public static final int BLUE = 0xFF0000FF;
    public static final int YELLOW = 0xFFFFFF00;
    public static final int CYAN = 0xFF00FFFF;
    public static final int MAGENTA = 0xFFFF00FF;
    public static final int TRANSPARENT = 0;

    private Color() {}

    public static int argb(int alpha, int red, int green, int blue) {
        Journal.callStatic(Color.class, "argb", alpha, red, green, blue);
        return (alpha << 24) | (red << 16) | (green << 8) | blue;
    }

    public static int rgb(int red, int green, int blue) {
        Journal.callStatic(Color.class, "rgb", red, green, blue);
        return 0xFF000000 | (red << 16) | (green << 8) | blue;
    }

    public static int alpha(int color) {
        Journal.callStatic(Color.class, "alpha", color);
        return color >>> 24;
    }

    public static int red(int color) {
        Journal.callStatic(Color.class, "red", color);
        return (color >> 16) & 0xFF;
    }

    public static int green(int color) {
        Journal.callStatic(Color.class, "green", color);
        return (color >> 8) & 0xFF;
    }

    public static int blue(int color) {
        Journal.callStatic(Color.class, "blue", color);
        return color & 0xFF;
    }
}
