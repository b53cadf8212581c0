package com.applovin.sdk;

import android.app.Activity;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.applovin.AppLovinSimulator;

/** The SDK's consent dialog. How the user dismisses it is the simulator's policy. */
public final class AppLovinUserService extends JournaledObject {
    public interface OnConsentDialogDismissListener {
        void onDismiss();
    }

    private final AppLovinSimulator simulator;

    AppLovinUserService(AppLovinSimulator simulator) {
        this.simulator = simulator;
    }

    public void showConsentDialog(Activity activity, OnConsentDialogDismissListener listener) {
        record("showConsentDialog", activity, listener);
        if (activity == null) throw new NullPointerException("activity");
        simulator.showConsentDialog(listener);
    }
}
