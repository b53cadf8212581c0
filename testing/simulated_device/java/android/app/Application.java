package android.app;

import android.content.Context;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.SimulatedDevice;

public class Application extends Context {
    /** Made by the simulated device. */
    public Application(SimulatedDevice device) {
        super(device);
        Journal.constructed(this, Application.class);
    }
}
