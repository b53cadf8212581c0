package com.adjust.sdk;

import com.vantrel.testing.android.Journal;

/** The Adjust SDK's switch, as the kit calls it. Started by the app's own code, not here. */
public final class Adjust {
    private static volatile boolean enabled = true;

    private Adjust() {}

    public static void setEnabled(boolean enabled) {
        Journal.callStatic(Adjust.class, "setEnabled", enabled);
        Adjust.enabled = enabled;
    }

    public static boolean isEnabled() {
        Journal.callStatic(Adjust.class, "isEnabled");
        return enabled;
    }
}
