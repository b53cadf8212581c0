package com.vantrel.testing.android;

import android.view.Display;
import android.view.WindowManager;

/** The device's window manager (Android's is an interface with a hidden implementation). */
final class SimulatedWindowManager extends JournaledObject implements WindowManager {
    private final Display display;

    SimulatedWindowManager(Display display) {
        this.display = display;
    }

    @Override
    public Display getDefaultDisplay() {
        record("getDefaultDisplay");
        return display;
    }
}
