package com.vantrel.testing.android.applovin;

import android.os.Bundle;
import com.applovin.mediation.ads.MaxRewardedAd;
import com.applovin.sdk.AppLovinSdk;
import com.applovin.sdk.AppLovinSdkConfiguration;
import com.applovin.sdk.AppLovinSdkConfiguration.ConsentDialogState;
import com.applovin.sdk.AppLovinUserService;
import com.applovin.sdk.AppLovinVariableService;
import com.vantrel.testing.android.DeviceClock;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.SdkExecutor;
import com.vantrel.testing.android.SimulatedDevice;
import java.util.ArrayList;
import java.util.EnumMap;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.function.Supplier;

/**
 * The simulated AppLovin SDK of the current device: its policy (what initialisation, loads,
 * shows, the consent dialog and variable fetches do, and when) and its state. Every callback
 * runs on the SDK's one thread, "vantrel-sdk-applovin-1", after a delay on the device clock
 * (see DeviceClock); chances (fill rate, reward chance, ...) between 0 and 1 draw from a
 * random source seeded with setSeed, so runs repeat exactly.
 *
 * <p>Default policy: initialisation reports after 100 ms with DOES_NOT_APPLY; every load fills
 * after 500 ms; every show displays after 100 ms, earns the reward and hides 5 s later (the
 * reward before the hide); the consent dialog is dismissed once after 1 s with consent;
 * a variable fetch delivers the (initially empty) variables after 200 ms.
 *
 * <p>A delay of -1 means "never by itself": the test or simulator completes the step with
 * completeInitialization, dismissConsentDialog or fire.
 */
public final class AppLovinSimulator {
    public static final String SDK_NAME = "applovin";

    public static final int ERROR_NO_FILL = 204;
    public static final int ERROR_DISPLAY_FAILED = -4205;
    public static final int ERROR_ALREADY_SHOWING = -23;
    public static final int ERROR_NOT_READY = -24;

    /** How the loads of an ad unit (or of every unit of a format) end. */
    public static final class LoadRule {
        public final double fillRate;
        public final int errorCode;
        public final long delayMillis;

        public LoadRule(double fillRate, int errorCode, long delayMillis) {
            if (delayMillis < 0) throw new IllegalArgumentException("a load always ends: " + delayMillis);
            this.fillRate = fillRate;
            this.errorCode = errorCode;
            this.delayMillis = delayMillis;
        }
    }

    /** What a show of a ready full-screen ad does. */
    public static final class ShowRule {
        public final double displayFailureRate;
        public final int displayErrorCode;
        public final double clickRate;
        public final double rewardChance;
        public final boolean rewardAfterHide;
        public final boolean hides;
        public final long displayAfterMillis;
        public final long hideAfterMillis;

        public ShowRule(double displayFailureRate, int displayErrorCode, double clickRate,
                        double rewardChance, boolean rewardAfterHide, boolean hides,
                        long displayAfterMillis, long hideAfterMillis) {
            if (displayAfterMillis < 0 || hideAfterMillis < 0) {
                throw new IllegalArgumentException("show delays cannot be negative");
            }
            this.displayFailureRate = displayFailureRate;
            this.displayErrorCode = displayErrorCode;
            this.clickRate = clickRate;
            this.rewardChance = rewardChance;
            this.rewardAfterHide = rewardAfterHide;
            this.hides = hides;
            this.displayAfterMillis = displayAfterMillis;
            this.hideAfterMillis = hideAfterMillis;
        }
    }

    private static AppLovinSimulator instance;
    private static SimulatedDevice instanceDevice;

    private final SimulatedDevice device;
    private final SdkExecutor sdkThread;
    private final DeviceClock clock;
    private final AppLovinSdk sdk;

    // Policy.
    // One random stream per purpose and ad unit ("fill 0a1b...", "click 0a1b..."), all from one
    // seed: a unit's n-th load draws the same whatever the other units did, so two app
    // configurations played with one seed meet the same SDK.
    private long seed = 0;
    private final Map<String, Random> streams = new HashMap<>();
    private long initializeAfterMillis = 100;
    private ConsentDialogState consentDialogState = ConsentDialogState.DOES_NOT_APPLY;
    private final Map<AdUnitSimulation.Format, LoadRule> loadRules = new EnumMap<>(AdUnitSimulation.Format.class);
    private final Map<AdUnitSimulation.Format, ShowRule> showRules = new EnumMap<>(AdUnitSimulation.Format.class);
    private final Map<String, LoadRule> unitLoadRules = new HashMap<>();
    private final Map<String, ShowRule> unitShowRules = new HashMap<>();
    private long consentDismissAfterMillis = 1000;
    private boolean consentGranted = true;
    private int consentDismissCount = 1;
    private final Map<String, Object> variables = new LinkedHashMap<>();
    private long variablesAfterMillis = 200;

    // State.
    private String mediationProvider;
    private int initializeCalls;
    private final List<AppLovinSdk.SdkInitializationListener> waitingInitialization = new ArrayList<>();
    private Boolean userConsent;
    private int consentDialogsShown;
    private final List<AppLovinUserService.OnConsentDialogDismissListener> waitingDialogs = new ArrayList<>();
    private volatile AppLovinVariableService.OnVariablesUpdateListener variablesListener;
    private final Map<String, Object> fetched = new HashMap<>();
    private int variableLoads;
    private final List<AdUnitSimulation> units = new ArrayList<>();
    private final Map<String, MaxRewardedAd> rewardedAds = new HashMap<>();

    private AppLovinSimulator(SimulatedDevice device) {
        this.device = device;
        this.sdkThread = device.sdk(SDK_NAME);
        this.clock = device.clock();
        this.sdk = new AppLovinSdk(this);
        for (AdUnitSimulation.Format f : AdUnitSimulation.Format.values()) {
            loadRules.put(f, new LoadRule(1.0, ERROR_NO_FILL, 500));
            showRules.put(f, new ShowRule(0.0, ERROR_DISPLAY_FAILED, 0.0, 1.0, false, true, 100, 5000));
        }
    }

    /** The simulated SDK of the current device (a new device starts with the default policy). */
    public static synchronized AppLovinSimulator current() {
        SimulatedDevice device = SimulatedDevice.current();
        if (instance == null || instanceDevice != device) {
            instance = new AppLovinSimulator(device);
            instanceDevice = device;
        }
        return instance;
    }

    /** Throws, as the SDK's ad objects and Android's views do, unless on the UI thread. */
    public static void requireUiThread(String what) {
        if (!SimulatedDevice.current().ui().isCurrentThread()) {
            throw new IllegalStateException(what + " must be called on the UI thread, not on "
                    + Thread.currentThread().getName());
        }
    }

    // ---- policy ----------------------------------------------------------------------------

    public synchronized void setSeed(long seed) {
        this.seed = seed;
        streams.clear();
    }

    /** When initialisation reports (-1: only on completeInitialization) and with which state. */
    public synchronized void setInitialization(long afterMillis, String consentDialogState) {
        this.initializeAfterMillis = afterMillis;
        this.consentDialogState = ConsentDialogState.valueOf(consentDialogState);
    }

    /**
     * The load rule of a format ("BANNER", "INTERSTITIAL", "REWARDED") when adUnitId is null,
     * else of that ad unit (which then wins over its format's rule).
     */
    public synchronized void setLoadRule(String format, String adUnitId, double fillRate,
                                         int errorCode, long delayMillis) {
        LoadRule rule = new LoadRule(fillRate, errorCode, delayMillis);
        if (adUnitId != null) unitLoadRules.put(adUnitId, rule);
        else loadRules.put(AdUnitSimulation.Format.valueOf(format), rule);
    }

    /** The show rule of a format (adUnitId null) or of one ad unit. */
    public synchronized void setShowRule(String format, String adUnitId, double displayFailureRate,
                                         int displayErrorCode, double clickRate, double rewardChance,
                                         boolean rewardAfterHide, boolean hides,
                                         long displayAfterMillis, long hideAfterMillis) {
        ShowRule rule = new ShowRule(displayFailureRate, displayErrorCode, clickRate, rewardChance,
                rewardAfterHide, hides, displayAfterMillis, hideAfterMillis);
        if (adUnitId != null) unitShowRules.put(adUnitId, rule);
        else showRules.put(AdUnitSimulation.Format.valueOf(format), rule);
    }

    /**
     * How the consent dialog ends: after afterMillis (-1: only on dismissConsentDialog) the
     * stored consent becomes `granted`, then the listener hears onDismiss dismissCount times.
     */
    public synchronized void setConsentDialog(long afterMillis, boolean granted, int dismissCount) {
        consentDismissAfterMillis = afterMillis;
        consentGranted = granted;
        consentDismissCount = dismissCount;
    }

    public synchronized void putVariable(String key, String value) {
        variables.put(key, value);
    }

    public synchronized void putBooleanVariable(String key, boolean value) {
        variables.put(key, value);
    }

    public synchronized void clearVariables() {
        variables.clear();
    }

    /** When a fetch delivers (-1: never). */
    public synchronized void setVariablesDelivery(long afterMillis) {
        variablesAfterMillis = afterMillis;
    }

    // ---- driving by hand -------------------------------------------------------------------

    /** Reports the end of initialisation now to every listener still waiting. */
    public void completeInitialization(String consentDialogState) {
        ConsentDialogState state = ConsentDialogState.valueOf(consentDialogState);
        List<AppLovinSdk.SdkInitializationListener> waiting;
        synchronized (this) {
            waiting = new ArrayList<>(waitingInitialization);
            waitingInitialization.clear();
        }
        for (AppLovinSdk.SdkInitializationListener l : waiting) reportInitialized(l, state, 0);
    }

    /** The user closes every waiting consent dialog now. */
    public void dismissConsentDialog(boolean granted, int dismissCount) {
        List<AppLovinUserService.OnConsentDialogDismissListener> waiting;
        synchronized (this) {
            waiting = new ArrayList<>(waitingDialogs);
            waitingDialogs.clear();
        }
        for (AppLovinUserService.OnConsentDialogDismissListener l : waiting) {
            dismiss(l, granted, dismissCount, 0);
        }
    }

    /** The latest ad object made for the ad unit, or null. */
    public synchronized AdUnitSimulation unit(String adUnitId) {
        for (int i = units.size() - 1; i >= 0; --i) {
            if (units.get(i).adUnitId().equals(adUnitId)) return units.get(i);
        }
        return null;
    }

    /** Delivers one callback of the unit's latest ad object now (see AdUnitSimulation.fire). */
    public void fire(String adUnitId, String callback, int errorCode) {
        AdUnitSimulation u = unit(adUnitId);
        if (u == null) throw new IllegalStateException("no ad object was made for " + adUnitId);
        u.fire(callback, errorCode);
    }

    // ---- state, for tests and the simulator -------------------------------------------------

    public synchronized AdUnitSimulation[] units() {
        return units.toArray(new AdUnitSimulation[0]);
    }

    public synchronized String mediationProvider() {
        return mediationProvider;
    }

    public synchronized int initializeCalls() {
        return initializeCalls;
    }

    public synchronized int consentDialogsShown() {
        return consentDialogsShown;
    }

    public synchronized int variableLoads() {
        return variableLoads;
    }

    public synchronized boolean isUserConsentSet() {
        return userConsent != null;
    }

    // ---- what the doubles use --------------------------------------------------------------

    public AppLovinSdk sdk() {
        return sdk;
    }

    public synchronized void mediationProviderSet(String provider) {
        mediationProvider = provider;
    }

    public void initializeSdk(AppLovinSdk.SdkInitializationListener listener) {
        if (listener == null) throw new NullPointerException("listener");
        long after;
        ConsentDialogState state;
        synchronized (this) {
            ++initializeCalls;
            after = initializeAfterMillis;
            state = consentDialogState;
            if (after < 0) {
                waitingInitialization.add(listener);
                return;
            }
        }
        reportInitialized(listener, state, after);
    }

    public void showConsentDialog(AppLovinUserService.OnConsentDialogDismissListener listener) {
        long after;
        boolean granted;
        int count;
        synchronized (this) {
            ++consentDialogsShown;
            after = consentDismissAfterMillis;
            granted = consentGranted;
            count = consentDismissCount;
            if (after < 0) {
                waitingDialogs.add(listener);
                return;
            }
        }
        dismiss(listener, granted, count, after);
    }

    public synchronized boolean hasUserConsent() {
        return userConsent != null && userConsent;
    }

    public synchronized void setHasUserConsent(boolean consent) {
        userConsent = consent;
    }

    public void setVariablesListener(AppLovinVariableService.OnVariablesUpdateListener listener) {
        variablesListener = listener;
    }

    public void loadVariables() {
        long after;
        synchronized (this) {
            ++variableLoads;
            after = variablesAfterMillis;
        }
        if (after < 0) return;
        schedule(after, () -> {
            Bundle bundle = new Bundle();
            synchronized (this) {
                fetched.clear();
                fetched.putAll(variables);
                Journal.quietly(() -> {
                    for (Map.Entry<String, Object> e : fetched.entrySet()) {
                        if (e.getValue() instanceof Boolean) bundle.putBoolean(e.getKey(), (Boolean) e.getValue());
                        else bundle.putString(e.getKey(), e.getValue().toString());
                    }
                });
            }
            AppLovinVariableService.OnVariablesUpdateListener l = variablesListener;
            if (l == null) return;
            Journal.call(l, "onVariablesUpdate", bundle);
            l.onVariablesUpdate(bundle);
        });
    }

    public synchronized Object fetchedVariable(String key) {
        return fetched.get(key);
    }

    public AdUnitSimulation newUnit(Object owner, AdUnitSimulation.Format format, String adUnitId) {
        AdUnitSimulation unit = new AdUnitSimulation(this, owner, format, adUnitId);
        synchronized (this) {
            units.add(unit);
        }
        return unit;
    }

    public synchronized MaxRewardedAd rewardedAd(String adUnitId, Supplier<MaxRewardedAd> make) {
        return rewardedAds.computeIfAbsent(adUnitId, k -> make.get());
    }

    synchronized LoadRule loadRule(AdUnitSimulation.Format format, String adUnitId) {
        LoadRule rule = unitLoadRules.get(adUnitId);
        return rule != null ? rule : loadRules.get(format);
    }

    synchronized ShowRule showRule(AdUnitSimulation.Format format, String adUnitId) {
        ShowRule rule = unitShowRules.get(adUnitId);
        return rule != null ? rule : showRules.get(format);
    }

    /** True with probability p, drawn from the stream named; only a p strictly between 0 and 1 draws. */
    synchronized boolean chance(String stream, double p) {
        if (!(p > 0)) return false;  // NaN and below
        if (p >= 1) return true;
        Random random = streams.computeIfAbsent(stream,
                name -> new Random(seed ^ (name.hashCode() * 0x9E3779B97F4A7C15L)));
        return random.nextDouble() < p;
    }

    void schedule(long delayMillis, Runnable callback) {
        clock.schedule(delayMillis, sdkThread, callback);
    }

    private void reportInitialized(AppLovinSdk.SdkInitializationListener listener,
                                   ConsentDialogState state, long after) {
        schedule(after, () -> {
            AppLovinSdkConfiguration configuration = new AppLovinSdkConfiguration(state);
            Journal.call(listener, "onSdkInitialized", configuration);
            listener.onSdkInitialized(configuration);
        });
    }

    private void dismiss(AppLovinUserService.OnConsentDialogDismissListener listener,
                         boolean granted, int count, long after) {
        schedule(after, () -> {
            setHasUserConsent(granted);
            for (int i = 0; i < count; ++i) {
                Journal.call(listener, "onDismiss");
                listener.onDismiss();
            }
        });
    }

    SimulatedDevice device() {
        return device;
    }
}
