package android.util;

import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;

/** Display size and density, as public fields like Android's. */
public final class DisplayMetrics extends JournaledObject {
    public static final int DENSITY_DEFAULT = 160;
    public static final int DENSITY_HIGH = 240;
    public static final int DENSITY_XHIGH = 320;
    public static final int DENSITY_420 = 420;
    public static final int DENSITY_XXHIGH = 480;

    public int widthPixels;
    public int heightPixels;
    public float density;
    public int densityDpi;
    public float scaledDensity;
    public float xdpi;
    public float ydpi;

    public DisplayMetrics() {
        Journal.constructed(this, DisplayMetrics.class);
    }

    public void setTo(DisplayMetrics o) {
        record("setTo", o);
        widthPixels = o.widthPixels;
        heightPixels = o.heightPixels;
        density = o.density;
        densityDpi = o.densityDpi;
        scaledDensity = o.scaledDensity;
        xdpi = o.xdpi;
        ydpi = o.ydpi;
    }

    public void setToDefaults() {
        record("setToDefaults");
        widthPixels = 0;
        heightPixels = 0;
        density = 1f;
        densityDpi = DENSITY_DEFAULT;
        scaledDensity = 1f;
        xdpi = DENSITY_DEFAULT;
        ydpi = DENSITY_DEFAULT;
    }

    @Override
    protected String journalText() {
        return journalName() + "{" + widthPixels + "x" + heightPixels + ", density=" + density
                + ", scaledDensity=" + scaledDensity + "}";
    }
}
