package com.applovin.sdk;

/** The mediation providers the SDK knows; the kit names MAX. */
public final class AppLovinMediationProvider {
    public static final String MAX = "max";

    private AppLovinMediationProvider() {}
}
