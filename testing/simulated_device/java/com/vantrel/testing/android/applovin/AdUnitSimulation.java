package com.vantrel.testing.android.applovin;

import com.applovin.mediation.MaxAdListener;
import com.applovin.mediation.MaxAdViewAdListener;
import com.applovin.mediation.MaxRewardedAdListener;
import com.vantrel.testing.android.Journal;
import java.util.ArrayList;
import java.util.List;

/**
 * The behaviour behind one SDK ad object (a banner view, an interstitial or a rewarded ad):
 * its loads and showings play out as the simulator's rules for its ad unit say, on the device
 * clock, and its listener hears of them on the SDK's thread. Every callback is journaled as a
 * call on the listener, with that thread.
 */
public final class AdUnitSimulation {
    public enum Format { BANNER, INTERSTITIAL, REWARDED }

    private final AppLovinSimulator simulator;
    private final Object owner;
    private final Format format;
    private final String adUnitId;
    private volatile MaxAdListener listener;
    private boolean loading;
    private SimulatedMaxAd loadedAd;
    private SimulatedMaxAd showingAd;
    private boolean refreshing;
    private int loads;
    private int shows;

    AdUnitSimulation(AppLovinSimulator simulator, Object owner, Format format, String adUnitId) {
        this.simulator = simulator;
        this.owner = owner;
        this.format = format;
        this.adUnitId = adUnitId;
        this.refreshing = format == Format.BANNER;  // banners start refreshing, as in the SDK
    }

    public void setListener(MaxAdListener listener) {
        this.listener = listener;
    }

    /** Starts a load unless one is under way (the SDK ignores a second request). */
    public void load() {
        AppLovinSimulator.LoadRule rule = simulator.loadRule(format, adUnitId);
        boolean fills;
        synchronized (this) {
            if (loading) return;
            loading = true;
            ++loads;
            fills = simulator.chance("fill " + adUnitId, rule.fillRate);
        }
        simulator.schedule(rule.delayMillis, () -> {
            if (fills) {
                SimulatedMaxAd ad;
                boolean displays;
                synchronized (this) {
                    loading = false;
                    ad = new SimulatedMaxAd(adUnitId);
                    loadedAd = ad;
                    displays = format == Format.BANNER && refreshing;
                }
                callback("onAdLoaded", ad, 0);
                if (displays) callback("onAdDisplayed", ad, 0);
            } else {
                synchronized (this) {
                    loading = false;
                }
                callback("onAdLoadFailed", null, rule.errorCode);
            }
        });
    }

    /** Shows the ready ad of a full-screen unit as the show rule says. */
    public void show() {
        if (format == Format.BANNER) throw new IllegalStateException("a banner is not shown with showAd");
        AppLovinSimulator.ShowRule rule = simulator.showRule(format, adUnitId);
        SimulatedMaxAd ad;
        int refusal = 0;
        boolean fails = false;
        boolean clicked = false;
        boolean rewarded = false;
        synchronized (this) {
            if (showingAd != null) {
                refusal = AppLovinSimulator.ERROR_ALREADY_SHOWING;
                ad = showingAd;
            } else if (loadedAd == null) {
                refusal = AppLovinSimulator.ERROR_NOT_READY;
                ad = new SimulatedMaxAd(adUnitId);
            } else {
                ad = loadedAd;
                loadedAd = null;
                ++shows;
                fails = simulator.chance("display " + adUnitId, rule.displayFailureRate);
                if (!fails) {
                    clicked = simulator.chance("click " + adUnitId, rule.clickRate);
                    rewarded = format == Format.REWARDED && simulator.chance("reward " + adUnitId, rule.rewardChance);
                    showingAd = ad;
                }
            }
        }
        if (refusal != 0) {
            final int code = refusal;
            simulator.schedule(0, () -> callback("onAdDisplayFailed", ad, code));
            return;
        }
        if (fails) {
            simulator.schedule(rule.displayAfterMillis,
                    () -> callback("onAdDisplayFailed", ad, rule.displayErrorCode));
            return;
        }
        final boolean click = clicked;
        simulator.schedule(rule.displayAfterMillis, () -> {
            callback("onAdDisplayed", ad, 0);
            if (format == Format.REWARDED) callback("onRewardedVideoStarted", ad, 0);
            if (click) callback("onAdClicked", ad, 0);
        });
        if (!rule.hides) return;  // the user never leaves the ad
        final boolean reward = rewarded;
        simulator.schedule(rule.displayAfterMillis + rule.hideAfterMillis, () -> {
            if (reward) callback("onRewardedVideoCompleted", ad, 0);
            if (reward && !rule.rewardAfterHide) callback("onUserRewarded", ad, 0);
            synchronized (this) {
                showingAd = null;
            }
            callback("onAdHidden", ad, 0);
            if (reward && rule.rewardAfterHide) callback("onUserRewarded", ad, 0);
        });
    }

    public void setRefreshing(boolean on) {
        SimulatedMaxAd ad;
        synchronized (this) {
            boolean starts = on && !refreshing;
            refreshing = on;
            ad = starts ? loadedAd : null;
        }
        if (ad != null) simulator.schedule(0, () -> callback("onAdDisplayed", ad, 0));
    }

    /** Any thread. A full-screen ad is ready from its filled load until it is shown. */
    public synchronized boolean isReady() {
        return loadedAd != null;
    }

    // ---- for tests and the simulator ------------------------------------------------------

    public Object owner() {
        return owner;
    }

    public Format format() {
        return format;
    }

    public String adUnitId() {
        return adUnitId;
    }

    public MaxAdListener listener() {
        return listener;
    }

    public synchronized boolean isLoading() {
        return loading;
    }

    public synchronized boolean isShowing() {
        return showingAd != null;
    }

    public synchronized boolean isRefreshing() {
        return refreshing;
    }

    public synchronized int loads() {
        return loads;
    }

    public synchronized int shows() {
        return shows;
    }

    /**
     * Delivers one listener callback now, on the SDK's thread, whatever the rules say:
     * "onAdLoaded", "onAdLoadFailed" (with errorCode), "onAdDisplayed", "onAdHidden",
     * "onAdClicked", "onAdDisplayFailed" (with errorCode), "onAdExpanded", "onAdCollapsed",
     * "onRewardedVideoStarted", "onRewardedVideoCompleted", "onUserRewarded".
     */
    public void fire(String callback, int errorCode) {
        if (!callbackNames(format).contains(callback)) {
            throw new IllegalArgumentException("a " + format + " listener has no callback " + callback);
        }
        SimulatedMaxAd ad;
        synchronized (this) {
            ad = showingAd != null ? showingAd : loadedAd != null ? loadedAd : new SimulatedMaxAd(adUnitId);
        }
        simulator.schedule(0, () -> callback(callback, ad, errorCode));
    }

    static List<String> callbackNames(Format format) {
        List<String> names = new ArrayList<>(List.of("onAdLoaded", "onAdLoadFailed", "onAdDisplayed",
                "onAdHidden", "onAdClicked", "onAdDisplayFailed"));
        if (format == Format.BANNER) names.addAll(List.of("onAdExpanded", "onAdCollapsed"));
        if (format == Format.REWARDED) {
            names.addAll(List.of("onRewardedVideoStarted", "onRewardedVideoCompleted", "onUserRewarded"));
        }
        return names;
    }

    // On the SDK's thread.
    private void callback(String name, SimulatedMaxAd ad, int errorCode) {
        MaxAdListener l = listener;
        if (l == null) return;
        switch (name) {
            case "onAdLoaded":
                Journal.call(l, name, ad);
                l.onAdLoaded(ad);
                break;
            case "onAdLoadFailed":
                Journal.call(l, name, adUnitId, errorCode);
                l.onAdLoadFailed(adUnitId, errorCode);
                break;
            case "onAdDisplayed":
                Journal.call(l, name, ad);
                l.onAdDisplayed(ad);
                break;
            case "onAdHidden":
                Journal.call(l, name, ad);
                l.onAdHidden(ad);
                break;
            case "onAdClicked":
                Journal.call(l, name, ad);
                l.onAdClicked(ad);
                break;
            case "onAdDisplayFailed":
                Journal.call(l, name, ad, errorCode);
                l.onAdDisplayFailed(ad, errorCode);
                break;
            case "onAdExpanded":
                Journal.call(l, name, ad);
                ((MaxAdViewAdListener) l).onAdExpanded(ad);
                break;
            case "onAdCollapsed":
                Journal.call(l, name, ad);
                ((MaxAdViewAdListener) l).onAdCollapsed(ad);
                break;
            case "onRewardedVideoStarted":
                Journal.call(l, name, ad);
                ((MaxRewardedAdListener) l).onRewardedVideoStarted(ad);
                break;
            case "onRewardedVideoCompleted":
                Journal.call(l, name, ad);
                ((MaxRewardedAdListener) l).onRewardedVideoCompleted(ad);
                break;
            case "onUserRewarded": {
                SimulatedMaxReward reward = new SimulatedMaxReward();
                Journal.call(l, name, ad, reward);
                ((MaxRewardedAdListener) l).onUserRewarded(ad, reward);
                break;
            }
            default:
                throw new IllegalArgumentException("unknown callback " + name);
        }
    }
}
