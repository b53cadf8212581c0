package com.vantrel.testing.android.applovin;

import com.applovin.mediation.MaxReward;
import com.vantrel.testing.android.JournaledObject;

/** The reward a simulated rewarded ad grants. */
public final class SimulatedMaxReward extends JournaledObject implements MaxReward {
    @Override
    public String getLabel() {
        return "coins";
    }

    @Override
    public int getAmount() {
        return 1;
    }
}
