package com.vantrel.adjust;

import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.SdkExecutor;
import com.vantrel.testing.android.SimulatedDevice;
import java.util.ArrayList;
import java.util.List;

/**
 * The app's own Adjust bridge, as the kit relies on it: listeners registered for attribution
 * changes are told the network's name on the Adjust SDK's thread. Tests and the simulator play
 * the SDK with reportAttribution.
 */
public final class AdjustActivity {
    /** The simulated SDK whose thread delivers attribution changes. */
    public static final String SDK_NAME = "adjust";

    // The listeners registered on the current device; a new device starts without any.
    private static final List<AdjustAttributionChangedListener> LISTENERS = new ArrayList<>();
    private static SimulatedDevice listenersDevice;

    private AdjustActivity() {}

    public static void registerOnAttributionChangedListener(
            AdjustAttributionChangedListener listener) {
        Journal.callStatic(AdjustActivity.class, "registerOnAttributionChangedListener", listener);
        if (listener == null) throw new NullPointerException("listener");
        synchronized (LISTENERS) {
            forCurrentDevice().add(listener);
        }
    }

    // Scripting; not journaled.

    /** The attribution becomes known: every listener hears the network on the SDK's thread. */
    public static void reportAttribution(String network) {
        AdjustAttributionChangedListener[] listeners;
        synchronized (LISTENERS) {
            listeners = forCurrentDevice().toArray(new AdjustAttributionChangedListener[0]);
        }
        SdkExecutor sdk = SimulatedDevice.current().sdk(SDK_NAME);
        sdk.post(() -> {
            for (AdjustAttributionChangedListener l : listeners) l.onAttributionChanged(network);
        });
    }

    public static int listenerCount() {
        synchronized (LISTENERS) {
            return forCurrentDevice().size();
        }
    }

    private static List<AdjustAttributionChangedListener> forCurrentDevice() {
        SimulatedDevice device = SimulatedDevice.current();
        if (listenersDevice != device) {
            LISTENERS.clear();
            listenersDevice = device;
        }
        return LISTENERS;
    }
}
