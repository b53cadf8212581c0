package com.applovin.mediation.ads;

import android.app.Activity;
import com.applovin.mediation.MaxRewardedAdListener;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.applovin.AdUnitSimulation;
import com.vantrel.testing.android.applovin.AppLovinSimulator;

/**
 * A rewarded ad: one object per ad unit, reached through getInstance. Every call but isReady
 * must come on the UI thread.
 */
public class MaxRewardedAd extends JournaledObject {
    private final AdUnitSimulation unit;

    private MaxRewardedAd(String adUnitId) {
        unit = AppLovinSimulator.current().newUnit(this, AdUnitSimulation.Format.REWARDED, adUnitId);
    }

    /** The ad unit's one rewarded ad on this device, made on the first call. */
    public static MaxRewardedAd getInstance(String adUnitId, Activity activity) {
        Journal.callStatic(MaxRewardedAd.class, "getInstance", adUnitId, activity);
        AppLovinSimulator.requireUiThread("MaxRewardedAd.getInstance");
        if (adUnitId == null) throw new NullPointerException("adUnitId");
        if (activity == null) throw new NullPointerException("activity");
        return AppLovinSimulator.current().rewardedAd(adUnitId, () -> new MaxRewardedAd(adUnitId));
    }

    public void setListener(MaxRewardedAdListener listener) {
        record("setListener", listener);
        AppLovinSimulator.requireUiThread("MaxRewardedAd.setListener");
        unit.setListener(listener);
    }

    public void loadAd() {
        record("loadAd");
        AppLovinSimulator.requireUiThread("MaxRewardedAd.loadAd");
        unit.load();
    }

    public void showAd() {
        record("showAd");
        AppLovinSimulator.requireUiThread("MaxRewardedAd.showAd");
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
}
