package com.applovin.sdk;

import com.vantrel.testing.android.JournaledObject;

/** What the SDK hands its initialisation listener: here, whether the consent dialog applies. */
public final class AppLovinSdkConfiguration extends JournaledObject {
    /** Whether the user is in a region (the EEA) where the consent dialog applies. */
    public enum ConsentDialogState { UNKNOWN, APPLIES, DOES_NOT_APPLY }

    private final ConsentDialogState consentDialogState;

    /** Made by the simulated SDK. */
    public AppLovinSdkConfiguration(ConsentDialogState consentDialogState) {
        this.consentDialogState = consentDialogState;
    }

    public ConsentDialogState getConsentDialogState() {
        record("getConsentDialogState");
        return consentDialogState;
    }
}
