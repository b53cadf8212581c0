package com.vantrel.testing.android.applovin;

import com.applovin.mediation.MaxAdListener;
import com.vantrel.testing.android.JournaledObject;

/**
 * What the SDK's two full-screen ads (MaxInterstitialAd, MaxRewardedAd) share: one ad unit's
 * simulation behind the same calls, journaled under the ad's own class. Every call but isReady
 * must come on the UI thread.
 */
public abstract class FullScreenAd extends JournaledObject {
    private AdUnitSimulation unit;

    /** Called once by the ad's constructor, after its own checks. */
    protected final void simulate(AdUnitSimulation.Format format, String adUnitId) {
        unit = AppLovinSimulator.current().newUnit(this, format, adUnitId);
    }

    /** The body of the ad's typed setListener. */
    protected final void listen(MaxAdListener listener) {
        record("setListener", listener);
        requireUiThread("setListener");
        unit.setListener(listener);
    }

    public void loadAd() {
        record("loadAd");
        requireUiThread("loadAd");
        unit.load();
    }

    public void showAd() {
        record("showAd");
        requireUiThread("showAd");
        unit.show();
    }

    /** Any thread. */
    public boolean isReady() {
        record("isReady");
        return unit.isReady();
    }

    public String getAdUnitId() {
        record("getAdUnitId");
        return unit.adUnitId();
    }

    /** For tests; not journaled. */
    public AdUnitSimulation simulation() {
        return unit;
    }

    private void requireUiThread(String method) {
        AppLovinSimulator.requireUiThread(getClass().getSimpleName() + "." + method);
    }
}
