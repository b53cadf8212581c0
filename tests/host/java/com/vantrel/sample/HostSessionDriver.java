package com.vantrel.sample;

import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.SimulatedDevice;
import com.vantrel.testing.android.applovin.AppLovinSimulator;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;

/**
 * Plays the part of Android for one launch of the sample game: the device (its files folder
 * and package assets), the SDKs' behaviour, the device clock following real time, and the
 * Activity's lifecycle on the UI thread as the system calls it. It runs in the app's class
 * loader (the same package as the activity, so it calls the lifecycle callbacks as the system
 * does) and checks what only the doubles see: which threads the SDK callbacks came on, the
 * consent dialog, the ads shown and the analytics event.
 *
 *   run(ACTIVITY_CLASS, FILES_DIR, ASSETS_DIR, LAUNCH)
 */
public final class HostSessionDriver {
    private static final long TIMEOUT_MILLIS = 60_000;

    private HostSessionDriver() {}

    public static int run(String[] args) throws Exception {
        if (args.length != 4) {
            System.err.println("driver: usage ACTIVITY_CLASS FILES_DIR ASSETS_DIR LAUNCH");
            return 2;
        }
        String activityClass = args[0];
        int launch = Integer.parseInt(args[3]);
        SimulatedDevice device = SimulatedDevice.install();
        device.setDirectories(args[1], args[1] + "/cache");
        device.setAssetsFolder(args[2]);
        AppLovinSimulator sdk = AppLovinSimulator.current();
        sdk.setInitialization(20, "APPLIES");  // in the EEA
        sdk.setConsentDialog(100, true, 1);
        for (String format : new String[] {"BANNER", "INTERSTITIAL", "REWARDED"}) {
            sdk.setLoadRule(format, null, 1.0, AppLovinSimulator.ERROR_NO_FILL, 50);
            sdk.setShowRule(format, null, 0, AppLovinSimulator.ERROR_DISPLAY_FAILED, 0, 1.0, false,
                    true, 20, 150);
        }
        sdk.putVariable("lives", "5");
        sdk.putVariable("greeting", "hi from remote");
        sdk.setVariablesDelivery(50);

        // The device clock follows real time, as a device's does.
        Thread clock = new Thread(() -> {
            long start = System.nanoTime();
            while (!Thread.currentThread().isInterrupted()) {
                device.advanceClockTo((System.nanoTime() - start) / 1_000_000);
                try {
                    Thread.sleep(5);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }, "device-clock");
        clock.setDaemon(true);
        clock.start();

        // The system makes the activity on the UI thread; its class loads the game's native
        // code there (System.loadLibrary in a class of the app's loader).
        AtomicReference<SampleActivity> activity = new AtomicReference<>();
        onUi(device, "create", () -> {
            try {
                Class<?> cls = Class.forName(activityClass, true, HostSessionDriver.class.getClassLoader());
                SampleActivity a = (SampleActivity) cls.getDeclaredConstructor().newInstance();
                activity.set(a);
                a.onCreate(null);
                a.onResume();
                a.onWindowFocusChanged(true);
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException(e);
            }
        });
        System.out.println("driver: " + activityClass + " created on " + uiThreadName);
        System.out.println("driver: a native thread's FindClass of an app class finds it: "
                + HostProbe.findClassOnNativeThread("com/vantrel/sample/SampleActivity")
                + "; of java/lang/String: " + HostProbe.findClassOnNativeThread("java/lang/String"));

        awaitState(2, "the session played");
        SampleActivity a = activity.get();
        onUi(device, "pause", () -> {
            a.onWindowFocusChanged(false);
            a.onPause();
        });
        awaitState(3, "the game paused");
        onUi(device, "resume", () -> {
            a.onResume();
            a.onWindowFocusChanged(true);
        });
        awaitState(4, "the game resumed");
        onUi(device, "destroy", a::onDestroy);
        awaitState(SampleActivity.ENDED, "the game thread ended");
        device.awaitIdle();
        clock.interrupt();

        String[] failures = device.takeFailures();
        if (failures.length > 0) {
            System.out.println("driver: the UI or SDK threads threw: " + Arrays.toString(failures));
            return 1;
        }
        if (System.getenv("VANTREL_HOST_JOURNAL") != null) {
            for (Journal.Entry e : Journal.entries()) System.out.println("journal: " + e.thread + " " + e.target + "." + e.method);
        }
        report(sdk, launch);
        return 0;
    }

    private static volatile String uiThreadName = "?";

    private static void onUi(SimulatedDevice device, String what, Runnable step) throws InterruptedException {
        CountDownLatch done = new CountDownLatch(1);
        AtomicReference<Throwable> thrown = new AtomicReference<>();
        device.runOnUiThread(() -> {
            uiThreadName = Thread.currentThread().getName();
            try {
                step.run();
            } catch (Throwable t) {
                thrown.set(t);
            } finally {
                done.countDown();
            }
        });
        if (!done.await(TIMEOUT_MILLIS, TimeUnit.MILLISECONDS)) {
            throw new IllegalStateException("driver: the UI thread did not finish " + what);
        }
        if (thrown.get() != null) throw new IllegalStateException("driver: " + what + " threw", thrown.get());
    }

    private static void awaitState(int state, String what) throws InterruptedException {
        long end = System.currentTimeMillis() + TIMEOUT_MILLIS;
        while (SampleActivity.gameState() < state) {
            if (SampleActivity.gameState() == 6) throw new IllegalStateException("driver: the game failed");
            if (System.currentTimeMillis() > end) {
                throw new IllegalStateException("driver: timed out waiting until " + what
                        + " (game state " + SampleActivity.gameState() + ")");
            }
            Thread.sleep(2);
        }
    }

    private static void report(AppLovinSimulator sdk, int launch) {
        int sdkThread = 0, uiThread = 0, shows = 0, events = 0;
        for (Journal.Entry e : Journal.entries()) {
            if (e.target.startsWith("proxy<") && e.thread.startsWith("vantrel-sdk-")) ++sdkThread;
            // The kit's steps that the UI thread runs (native Runnables it posted there) call the
            // SDK's ad objects from that thread.
            if (e.thread.equals("vantrel-ui") && e.className.startsWith("com.applovin.mediation.ads.")) ++uiThread;
            if (e.method.equals("showAd")) ++shows;
            if (e.method.equals("logEvent") && e.args.length > 0 && e.args[0].equals("\"stage_clear\"")) ++events;
        }
        System.out.println("driver: launch " + launch + ": consent dialogs shown " + sdk.consentDialogsShown()
                + ", full-screen ads shown " + shows + ", stage_clear events " + events);
        System.out.println("driver: SDK callbacks on SDK threads " + (sdkThread > 0)
                + ", the kit's steps on the UI thread " + (uiThread > 0));
    }
}
