package com.applovin.mediation.ads;

import android.app.Activity;
import com.applovin.mediation.MaxAdListener;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.applovin.AdUnitSimulation;
import com.vantrel.testing.android.applovin.AppLovinSimulator;

/** A full-screen ad of one ad unit. Every call but isReady must come on the UI thread. */
public class MaxInterstitialAd extends JournaledObject {
    private final AdUnitSimulation unit;

    public MaxInterstitialAd(String adUnitId, Activity activity) {
        Journal.constructed(this, MaxInterstitialAd.class, adUnitId, activity);
        AppLovinSimulator.requireUiThread("new MaxInterstitialAd");
        if (adUnitId == null) throw new NullPointerException("adUnitId");
        if (activity == null) throw new NullPointerException("activity");
        unit = AppLovinSimulator.current().newUnit(this, AdUnitSimulation.Format.INTERSTITIAL, adUnitId);
    }

    public void setListener(MaxAdListener listener) {
        record("setListener", listener);
        AppLovinSimulator.requireUiThread("MaxInterstitialAd.setListener");
        unit.setListener(listener);
    }

    public void loadAd() {
        record("loadAd");
        AppLovinSimulator.requireUiThread("MaxInterstitialAd.loadAd");
        unit.load();
    }

    public void showAd() {
        record("showAd");
        AppLovinSimulator.requireUiThread("MaxInterstitialAd.showAd");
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
