package com.applovin.sdk;

import android.os.Bundle;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.applovin.AppLovinSimulator;

/**
 * The SDK's remote variables. Until a fetch has delivered, every read answers its default; a
 * fetch delivers the simulator's variables (policy) and tells the listener on the SDK thread.
 */
public final class AppLovinVariableService extends JournaledObject {
    public interface OnVariablesUpdateListener {
        void onVariablesUpdate(Bundle variables);
    }

    private final AppLovinSimulator simulator;

    AppLovinVariableService(AppLovinSimulator simulator) {
        this.simulator = simulator;
    }

    public void setOnVariablesUpdateListener(OnVariablesUpdateListener listener) {
        record("setOnVariablesUpdateListener", listener);
        simulator.setVariablesListener(listener);
    }

    public void loadVariables() {
        record("loadVariables");
        simulator.loadVariables();
    }

    public boolean getBoolean(String key, boolean defaultValue) {
        record("getBoolean", key, defaultValue);
        Object value = simulator.fetchedVariable(key);
        if (value instanceof Boolean) return (Boolean) value;
        if (value instanceof String) {
            String text = (String) value;
            if (text.equalsIgnoreCase("true")) return true;
            if (text.equalsIgnoreCase("false")) return false;
        }
        return defaultValue;
    }

    public String getString(String key, String defaultValue) {
        record("getString", key, defaultValue);
        Object value = simulator.fetchedVariable(key);
        return value == null ? defaultValue : value.toString();
    }
}
