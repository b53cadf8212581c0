package com.applovin.sdk;

import android.content.Context;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.applovin.AppLovinSimulator;

/** The SDK's stored consent flag (false until something sets it). */
public final class AppLovinPrivacySettings {
    private AppLovinPrivacySettings() {}

    public static boolean hasUserConsent(Context context) {
        Journal.callStatic(AppLovinPrivacySettings.class, "hasUserConsent", context);
        if (context == null) throw new NullPointerException("context");
        return AppLovinSimulator.current().hasUserConsent();
    }

    public static void setHasUserConsent(boolean hasUserConsent, Context context) {
        Journal.callStatic(AppLovinPrivacySettings.class, "setHasUserConsent", hasUserConsent, context);
        if (context == null) throw new NullPointerException("context");
        AppLovinSimulator.current().setHasUserConsent(hasUserConsent);
    }

    public static boolean isUserConsentSet(Context context) {
        Journal.callStatic(AppLovinPrivacySettings.class, "isUserConsentSet", context);
        if (context == null) throw new NullPointerException("context");
        return AppLovinSimulator.current().isUserConsentSet();
    }
}
