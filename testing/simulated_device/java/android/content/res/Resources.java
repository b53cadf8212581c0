package android.content.res;

import android.util.DisplayMetrics;
import com.vantrel.testing.android.JournaledObject;

public final class Resources extends JournaledObject {
    private final DisplayMetrics metrics;
    private final Configuration configuration;

    /** Made by the simulated device. */
    public Resources(DisplayMetrics metrics, Configuration configuration) {
        this.metrics = metrics;
        this.configuration = configuration;
    }

    public DisplayMetrics getDisplayMetrics() {
        record("getDisplayMetrics");
        return metrics;
    }

    public Configuration getConfiguration() {
        record("getConfiguration");
        return configuration;
    }
}
