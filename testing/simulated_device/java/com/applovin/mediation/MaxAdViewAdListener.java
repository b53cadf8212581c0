package com.applovin.mediation;

/** A banner's events: those of every ad, and its expansion. */
public interface MaxAdViewAdListener extends MaxAdListener {
    void onAdExpanded(MaxAd ad);

    void onAdCollapsed(MaxAd ad);
}
