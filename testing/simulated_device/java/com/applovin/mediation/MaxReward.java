package com.applovin.mediation;

/** What a rewarded ad grants. */
public interface MaxReward {
    String getLabel();

    int getAmount();
}
