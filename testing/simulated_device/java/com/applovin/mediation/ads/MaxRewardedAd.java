package com.applovin.mediation.ads;

import android.app.Activity;
import com.applovin.mediation.MaxRewardedAdListener;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.applovin.AdUnitSimulation;
import com.vantrel.testing.android.applovin.AppLovinSimulator;
import com.vantrel.testing.android.applovin.FullScreenAd;

/**
 * A rewarded ad: one object per ad unit, reached through getInstance. Every call but isReady
 * must come on the UI thread.
 */
public class MaxRewardedAd extends FullScreenAd {
    private MaxRewardedAd(String adUnitId) {
        simulate(AdUnitSimulation.Format.REWARDED, adUnitId);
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
        listen(listener);
    }
}
