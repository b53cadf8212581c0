package com.vantrel.testing.android.applovin;

import com.applovin.mediation.MaxAd;
import com.vantrel.testing.android.JournaledObject;

/** An ad the simulated SDK served. */
public final class SimulatedMaxAd extends JournaledObject implements MaxAd {
    private final String adUnitId;

    SimulatedMaxAd(String adUnitId) {
        this.adUnitId = adUnitId;
    }

    @Override
    public String getAdUnitId() {
        return adUnitId;
    }

    @Override
    public String getNetworkName() {
        return "Simulated Network";
    }

    @Override
    protected String journalText() {
        return journalName() + "{" + adUnitId + "}";
    }
}
