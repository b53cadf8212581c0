package com.applovin.mediation;

/** A rewarded ad's events: those of every ad, the video's progress and the reward. */
public interface MaxRewardedAdListener extends MaxAdListener {
    void onRewardedVideoStarted(MaxAd ad);

    void onRewardedVideoCompleted(MaxAd ad);

    void onUserRewarded(MaxAd ad, MaxReward reward);
}
