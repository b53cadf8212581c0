package android.view;

import android.util.DisplayMetrics;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;

/**
 * The device's display. getMetrics describes the area the app may use (without the navigation
 * bar); getRealMetrics the whole panel.
 */
public final class Display extends JournaledObject {
    public static final int DEFAULT_DISPLAY = 0;

    private final DisplayMetrics appMetrics;
    private final DisplayMetrics realMetrics;

    /** Made by the simulated device. */
    public Display(DisplayMetrics appMetrics, DisplayMetrics realMetrics) {
        this.appMetrics = appMetrics;
        this.realMetrics = realMetrics;
    }

    public void getMetrics(DisplayMetrics outMetrics) {
        record("getMetrics", outMetrics);
        Journal.quietly(() -> outMetrics.setTo(appMetrics));
    }

    public void getRealMetrics(DisplayMetrics outMetrics) {
        record("getRealMetrics", outMetrics);
        Journal.quietly(() -> outMetrics.setTo(realMetrics));
    }

    public int getDisplayId() {
        record("getDisplayId");
        return DEFAULT_DISPLAY;
    }

    public int getWidth() {
        record("getWidth");
        return appMetrics.widthPixels;
    }

    public int getHeight() {
        record("getHeight");
        return appMetrics.heightPixels;
    }
}
