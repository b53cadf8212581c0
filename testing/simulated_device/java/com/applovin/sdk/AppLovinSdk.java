package com.applovin.sdk;

import android.content.Context;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.applovin.AppLovinSimulator;

/**
 * The AppLovin SDK singleton as the kit calls it. Initialisation reports on the SDK's thread
 * ("vantrel-sdk-applovin-1") when the simulator's policy says so (see AppLovinSimulator).
 */
public final class AppLovinSdk extends JournaledObject {
    public interface SdkInitializationListener {
        void onSdkInitialized(AppLovinSdkConfiguration configuration);
    }

    private final AppLovinSimulator simulator;
    private final AppLovinUserService userService;
    private final AppLovinVariableService variableService;

    /** Made by the simulator, once per device. */
    public AppLovinSdk(AppLovinSimulator simulator) {
        this.simulator = simulator;
        this.userService = new AppLovinUserService(simulator);
        this.variableService = new AppLovinVariableService(simulator);
    }

    /** The device's one SDK object. */
    public static AppLovinSdk getInstance(Context context) {
        Journal.callStatic(AppLovinSdk.class, "getInstance", context);
        if (context == null) throw new NullPointerException("context");
        return AppLovinSimulator.current().sdk();
    }

    public void setMediationProvider(String mediationProvider) {
        record("setMediationProvider", mediationProvider);
        simulator.mediationProviderSet(mediationProvider);
    }

    public void initializeSdk(SdkInitializationListener listener) {
        record("initializeSdk", listener);
        simulator.initializeSdk(listener);
    }

    public AppLovinUserService getUserService() {
        record("getUserService");
        return userService;
    }

    public AppLovinVariableService getVariableService() {
        record("getVariableService");
        return variableService;
    }

    public void showMediationDebugger() {
        record("showMediationDebugger");
    }
}
