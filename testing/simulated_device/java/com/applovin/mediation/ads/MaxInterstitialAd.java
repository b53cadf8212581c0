package com.applovin.mediation.ads;

import android.app.Activity;
import com.applovin.mediation.MaxAdListener;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.applovin.AdUnitSimulation;
import com.vantrel.testing.android.applovin.AppLovinSimulator;
import com.vantrel.testing.android.applovin.FullScreenAd;

/** A full-screen ad of one ad unit. Every call but isReady must come on the UI thread. */
public class MaxInterstitialAd extends FullScreenAd {
    public MaxInterstitialAd(String adUnitId, Activity activity) {
        Journal.constructed(this, MaxInterstitialAd.class, adUnitId, activity);
        AppLovinSimulator.requireUiThread("new MaxInterstitialAd");
        if (adUnitId == null) throw new NullPointerException("adUnitId");
        if (activity == null) throw new NullPointerException("activity");
        simulate(AdUnitSimulation.Format.INTERSTITIAL, adUnitId);
    }

    public void setListener(MaxAdListener listener) {
        listen(listener);
    }
}
