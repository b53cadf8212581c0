package com.applovin.mediation;

/** Events of one ad object: its loads and its showings. */
public interface MaxAdListener {
    void onAdLoaded(MaxAd ad);

    void onAdLoadFailed(String adUnitId, int errorCode);

    void onAdDisplayed(MaxAd ad);

    void onAdHidden(MaxAd ad);

    void onAdClicked(MaxAd ad);

    void onAdDisplayFailed(MaxAd ad, int errorCode);
}
