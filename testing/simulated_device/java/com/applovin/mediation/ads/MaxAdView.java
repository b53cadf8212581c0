package com.applovin.mediation.ads;

import android.app.Activity;
import android.widget.FrameLayout;
import com.applovin.mediation.MaxAdViewAdListener;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.applovin.AdUnitSimulation;
import com.vantrel.testing.android.applovin.AppLovinSimulator;

/**
 * A banner: an Android view that loads ads for one ad unit. Like the real SDK it starts with
 * auto-refresh on; every call must come on the UI thread. Each start of auto-refresh with a
 * loaded ad reports onAdDisplayed; a load that fills while refreshing does too.
 */
public class MaxAdView extends FrameLayout {
    private final AdUnitSimulation unit;

    public MaxAdView(String adUnitId, Activity activity) {
        super(activity);
        Journal.constructed(this, MaxAdView.class, adUnitId, activity);
        AppLovinSimulator.requireUiThread("new MaxAdView");
        if (adUnitId == null) throw new NullPointerException("adUnitId");
        unit = AppLovinSimulator.current().newUnit(this, AdUnitSimulation.Format.BANNER, adUnitId);
    }

    public void setListener(MaxAdViewAdListener listener) {
        record("setListener", listener);
        AppLovinSimulator.requireUiThread("MaxAdView.setListener");
        unit.setListener(listener);
    }

    public void loadAd() {
        record("loadAd");
        AppLovinSimulator.requireUiThread("MaxAdView.loadAd");
        unit.load();
    }

    public void startAutoRefresh() {
        record("startAutoRefresh");
        AppLovinSimulator.requireUiThread("MaxAdView.startAutoRefresh");
        unit.setRefreshing(true);
    }

    public void stopAutoRefresh() {
        record("stopAutoRefresh");
        AppLovinSimulator.requireUiThread("MaxAdView.stopAutoRefresh");
        unit.setRefreshing(false);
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
