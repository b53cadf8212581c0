package android.content.res;

import com.vantrel.testing.android.JournaledObject;

/** The device configuration's screen part, as public fields like Android's. */
public final class Configuration extends JournaledObject {
    public static final int ORIENTATION_UNDEFINED = 0;
    public static final int ORIENTATION_PORTRAIT = 1;
    public static final int ORIENTATION_LANDSCAPE = 2;
    public static final int SMALLEST_SCREEN_WIDTH_DP_UNDEFINED = 0;

    public int smallestScreenWidthDp;
    public int screenWidthDp;
    public int screenHeightDp;
    public int densityDpi;
    public int orientation = ORIENTATION_PORTRAIT;
}
