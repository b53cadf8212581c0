package com.vantrel.testing.android;

import android.app.Activity;
import android.app.AlertDialog;
import android.app.Application;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.content.res.Configuration;
import android.content.res.Resources;
import android.os.Build;
import android.os.Vibrator;
import android.util.DisplayMetrics;
import android.view.Display;
import android.view.MotionEvent;
import android.view.View;
import android.view.WindowManager;
import com.vantrel.engine.Player;
import java.io.File;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The simulated Android device: one activity (the engine player's current activity) with its
 * UI thread, SDK threads, display, resources, vibrator, package and dialogs. install() makes a
 * fresh one; tests script it through the setters and wait for it with awaitIdle().
 *
 * <p>Defaults are those of a common phone: Android 11 (API 30), 1080 x 2400 pixels at 420 dpi
 * (density 2.625), 411 dp smallest width, an app area of 1080 x 2274 (without the navigation
 * bar), language "en".
 */
public final class SimulatedDevice {
    public static final long DEFAULT_IDLE_TIMEOUT_MILLIS = 10_000;

    private static volatile SimulatedDevice current;

    private final TaskTracker tracker = new TaskTracker();
    private final UiThread ui = new UiThread(tracker);
    private final DeviceClock clock = new DeviceClock();
    private final ConcurrentHashMap<String, SdkExecutor> sdks = new ConcurrentHashMap<>();
    private final DisplayMetrics appMetrics;
    private final DisplayMetrics realMetrics;
    private final Configuration configuration;
    private final Resources resources;
    private final Display display;
    private final WindowManager windowManager;
    private final Vibrator vibrator;
    private final PackageManager packageManager;
    private final AssetManager assets;
    private final List<AlertDialog> dialogs = new ArrayList<>();
    private volatile Application application;
    private volatile Activity activity;
    private volatile String packageName = "com.vantrel.game";
    private volatile String versionName = "1.0.0";
    private volatile int versionCode = 1;
    private volatile long firstInstallTime = 1767225600000L;  // 2026-01-01T00:00:00Z
    private volatile File filesDir;
    private volatile File cacheDir;

    private SimulatedDevice() {
        DisplayMetrics[] metrics = new DisplayMetrics[2];
        Configuration[] config = new Configuration[1];
        Journal.quietly(() -> {
            metrics[0] = new DisplayMetrics();
            metrics[1] = new DisplayMetrics();
            config[0] = new Configuration();
        });
        appMetrics = metrics[0];
        realMetrics = metrics[1];
        configuration = config[0];
        resources = new Resources(appMetrics, configuration);
        display = new Display(appMetrics, realMetrics);
        windowManager = new SimulatedWindowManager(display);
        vibrator = new Vibrator();
        packageManager = new PackageManager(this);
        AssetManager[] assetManager = new AssetManager[1];
        Journal.quietly(() -> assetManager[0] = new AssetManager());
        assets = assetManager[0];
        setDisplay(1080, 2400, 126, 2.625f, 2.625f, 420);
        setDirectories();
    }

    /**
     * Replaces the device (and its threads) with a fresh one, empties the journal, sets the
     * API level to 30 and the default locale to en-US, and makes the new activity the engine
     * player's current activity.
     */
    public static synchronized SimulatedDevice install() {
        SimulatedDevice previous = current;
        if (previous != null) previous.shutDown();
        Journal.reset();
        Build.VERSION.SDK_INT = Build.VERSION_CODES.R;
        Build.VERSION.RELEASE = "11";
        Locale.setDefault(Locale.US);
        SimulatedDevice device = new SimulatedDevice();
        current = device;
        Journal.quietly(() -> {
            device.application = new Application(device);
            device.activity = new Activity(device);
        });
        Player.currentActivity = device.activity;
        return device;
    }

    public static SimulatedDevice current() {
        SimulatedDevice device = current;
        if (device == null) throw new IllegalStateException("no simulated device is installed");
        return device;
    }

    // ---- what the doubles use --------------------------------------------------------------

    public Activity activity() {
        return activity;
    }

    public Application application() {
        return application;
    }

    public UiThread ui() {
        return ui;
    }

    /** The device's clock, which the SDK doubles schedule their delayed callbacks on. */
    public DeviceClock clock() {
        return clock;
    }

    public Resources resources() {
        return resources;
    }

    public WindowManager windowManager() {
        return windowManager;
    }

    public Vibrator vibrator() {
        return vibrator;
    }

    public PackageManager packageManager() {
        return packageManager;
    }

    public String packageName() {
        return packageName;
    }

    public String versionName() {
        return versionName;
    }

    public int versionCode() {
        return versionCode;
    }

    public long firstInstallTime() {
        return firstInstallTime;
    }

    public AssetManager assets() {
        return assets;
    }

    public File filesDir() {
        return filesDir;
    }

    public File cacheDir() {
        return cacheDir;
    }

    public void dialogShown(AlertDialog dialog) {
        synchronized (dialogs) {
            dialogs.add(dialog);
        }
    }

    // ---- scripting -------------------------------------------------------------------------

    public void setApiLevel(int level) {
        Build.VERSION.SDK_INT = level;
    }

    public int apiLevel() {
        return Build.VERSION.SDK_INT;
    }

    /**
     * The panel's size in pixels, the navigation bar's height (taken off the app area) and the
     * densities; the configuration's dp sizes follow.
     */
    public void setDisplay(int widthPixels, int heightPixels, int navigationBarPixels,
                           float density, float scaledDensity, int densityDpi) {
        Journal.quietly(() -> {
            fill(realMetrics, widthPixels, heightPixels, density, scaledDensity, densityDpi);
            fill(appMetrics, widthPixels, heightPixels - navigationBarPixels, density, scaledDensity,
                    densityDpi);
        });
        configuration.screenWidthDp = (int) (widthPixels / density);
        configuration.screenHeightDp = (int) ((heightPixels - navigationBarPixels) / density);
        configuration.smallestScreenWidthDp =
                Math.min(configuration.screenWidthDp, configuration.screenHeightDp);
        configuration.densityDpi = densityDpi;
        configuration.orientation = widthPixels <= heightPixels
                ? Configuration.ORIENTATION_PORTRAIT : Configuration.ORIENTATION_LANDSCAPE;
    }

    public void setSmallestScreenWidthDp(int dp) {
        configuration.smallestScreenWidthDp = dp;
    }

    public void setPackage(String name, String versionName, int versionCode) {
        this.packageName = name;
        this.versionName = versionName;
        this.versionCode = versionCode;
        setDirectories();
    }

    public void setDirectories(String files, String cache) {
        filesDir = new File(files);
        cacheDir = new File(cache);
    }

    /** The folder the package's assets (AssetManager) are served from. */
    public void setAssetsFolder(String folder) {
        assets.serveFolder(folder == null ? null : new File(folder));
    }

    /** A BCP 47 tag ("de", "pt-BR") as the default locale. */
    public void setLanguage(String languageTag) {
        Locale.setDefault(Locale.forLanguageTag(languageTag));
    }

    /** The SDK threads of one simulated SDK, made with one thread on first use. */
    public SdkExecutor sdk(String name) {
        return sdks.computeIfAbsent(name, n -> new SdkExecutor(n, 1, tracker));
    }

    /** Moves the device clock to {@code millis}; timers now due are posted to their threads. */
    public void advanceClockTo(long millis) {
        clock.advanceTo(millis);
    }

    /**
     * Moves the device clock to {@code millis} step by step: at each due time on the way it
     * posts what is due and waits until the device is idle, so that what a callback schedules
     * meanwhile still runs in time order; then waits until idle at the target.
     */
    public void advanceClockAndWait(long millis, long timeoutMillis) throws InterruptedException {
        awaitIdle(timeoutMillis);
        while (true) {
            long next = clock.nextDueMillis();
            if (next < 0 || next > millis) break;
            clock.advanceTo(next);
            awaitIdle(timeoutMillis);
        }
        clock.advanceTo(millis);
        awaitIdle(timeoutMillis);
    }

    /**
     * Waits until the device is idle, then says when the next timer is due (-1 when none
     * waits): until then nothing on the device happens by itself.
     */
    public long settleAndNextDueMillis(long timeoutMillis) throws InterruptedException {
        awaitIdle(timeoutMillis);
        return clock.nextDueMillis();
    }

    public long clockMillis() {
        return clock.nowMillis();
    }

    public int pendingTimers() {
        return clock.pendingTimers();
    }

    public void runOnUiThread(Runnable step) {
        ui.post(step);
    }

    /** Waits until the UI thread and every SDK thread have nothing left to do. */
    public void awaitIdle() throws InterruptedException {
        tracker.awaitIdle(DEFAULT_IDLE_TIMEOUT_MILLIS);
    }

    public void awaitIdle(long timeoutMillis) throws InterruptedException {
        if (ui.isCurrentThread()) throw new IllegalStateException("awaitIdle on the UI thread");
        tracker.awaitIdle(timeoutMillis);
    }

    /** What the UI and SDK threads threw since the last call, with stack traces. */
    public String[] takeFailures() {
        return tracker.takeFailures();
    }

    public AlertDialog[] dialogs() {
        synchronized (dialogs) {
            return dialogs.toArray(new AlertDialog[0]);
        }
    }

    /** The dialog shown last that is still showing, or null. */
    public AlertDialog showingDialog() {
        synchronized (dialogs) {
            for (int i = dialogs.size() - 1; i >= 0; --i) {
                if (dialogs.get(i).showing()) return dialogs.get(i);
            }
        }
        return null;
    }

    /**
     * The user presses a button (DialogInterface.BUTTON_POSITIVE, ...) of the showing dialog.
     * Runs on the UI thread and returns once the press has been handled; what the listener
     * threw is rethrown here.
     */
    public void pressDialogButton(int which) throws InterruptedException {
        AlertDialog dialog = showingDialog();
        if (dialog == null) throw new IllegalStateException("no dialog is showing");
        onUiThreadAndWait(() -> dialog.press(which));
    }

    /** The user touches a view (down, then up); true when the view consumed the touch. */
    public boolean touch(View view, float x, float y) throws InterruptedException {
        boolean[] consumed = new boolean[1];
        onUiThreadAndWait(() -> Journal.quietly(() -> {
            MotionEvent down = MotionEvent.obtain(0, 0, MotionEvent.ACTION_DOWN, x, y, 0);
            MotionEvent up = MotionEvent.obtain(0, 16, MotionEvent.ACTION_UP, x, y, 0);
            consumed[0] = view.dispatchTouchEvent(down) & view.dispatchTouchEvent(up);
        }));
        return consumed[0];
    }

    /** The views added to the activity with addContentView. */
    public View[] contentViews() {
        return activity.contentViews();
    }

    private void onUiThreadAndWait(Runnable action) throws InterruptedException {
        CountDownLatch done = new CountDownLatch(1);
        RuntimeException[] failure = new RuntimeException[1];
        ui.post(() -> {
            try {
                action.run();
            } catch (RuntimeException e) {
                failure[0] = e;
            } finally {
                done.countDown();
            }
        });
        if (!done.await(DEFAULT_IDLE_TIMEOUT_MILLIS, TimeUnit.MILLISECONDS)) {
            throw new IllegalStateException("the UI thread did not get to the step in time");
        }
        if (failure[0] != null) throw failure[0];
    }

    private void setDirectories() {
        setDirectories("/data/user/0/" + packageName + "/files", "/data/user/0/" + packageName + "/cache");
    }

    private static void fill(DisplayMetrics m, int width, int height, float density,
                             float scaledDensity, int densityDpi) {
        m.widthPixels = width;
        m.heightPixels = height;
        m.density = density;
        m.scaledDensity = scaledDensity;
        m.densityDpi = densityDpi;
        m.xdpi = densityDpi;
        m.ydpi = densityDpi;
    }

    private void shutDown() {
        ui.shutDown();
        for (SdkExecutor sdk : sdks.values()) sdk.shutDown();
    }
}
