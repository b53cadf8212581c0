package com.applovin.mediation;

/** One ad the SDK loaded. */
public interface MaxAd {
    String getAdUnitId();

    String getNetworkName();
}
