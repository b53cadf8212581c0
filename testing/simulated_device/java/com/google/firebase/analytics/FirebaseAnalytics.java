package com.google.firebase.analytics;

import android.content.Context;
import android.os.Bundle;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.SimulatedDevice;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Firebase Analytics as the kit calls it: one instance per device, events with their
 * parameter bundle, user properties, the user id and the collection switch. Every call goes to
 * the journal (with the bundle's contents as they were at the time); the instance also keeps
 * what it was given for tests and the session simulator.
 */
public final class FirebaseAnalytics extends JournaledObject {
    private static FirebaseAnalytics instance;
    private static SimulatedDevice instanceDevice;

    private final List<String> events = new ArrayList<>();
    private final Map<String, String> userProperties = new LinkedHashMap<>();
    private String userId;
    private boolean collectionEnabled = true;

    private FirebaseAnalytics() {}

    /** The device's one instance, made on the first call. */
    public static synchronized FirebaseAnalytics getInstance(Context context) {
        Journal.callStatic(FirebaseAnalytics.class, "getInstance", context);
        if (context == null) throw new NullPointerException("context");
        SimulatedDevice device = SimulatedDevice.current();
        if (instance == null || instanceDevice != device) {
            instance = new FirebaseAnalytics();
            instanceDevice = device;
        }
        return instance;
    }

    public void logEvent(String name, Bundle params) {
        record("logEvent", name, params);
        synchronized (this) {
            events.add(name + " " + Journal.format(params));
        }
    }

    public void setUserProperty(String name, String value) {
        record("setUserProperty", name, value);
        synchronized (this) {
            userProperties.put(name, value);
        }
    }

    public void setUserId(String id) {
        record("setUserId", id);
        synchronized (this) {
            userId = id;
        }
    }

    public void setAnalyticsCollectionEnabled(boolean enabled) {
        record("setAnalyticsCollectionEnabled", enabled);
        synchronized (this) {
            collectionEnabled = enabled;
        }
    }

    // For tests and the simulator; not journaled.

    /** The instance of the current device, or null before the first getInstance. */
    public static synchronized FirebaseAnalytics existing() {
        return instanceDevice == SimulatedDevice.current() ? instance : null;
    }

    public synchronized String[] events() {
        return events.toArray(new String[0]);
    }

    public synchronized String userProperty(String name) {
        return userProperties.get(name);
    }

    public synchronized String userId() {
        return userId;
    }

    public synchronized boolean collectionEnabled() {
        return collectionEnabled;
    }
}
