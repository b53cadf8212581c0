package com.vantrel.testing.android;

import java.util.concurrent.LinkedBlockingQueue;

/** The device's one UI thread: posted steps run on it one after another, in posting order. */
public final class UiThread {
    private final TaskTracker tracker;
    private final LinkedBlockingQueue<Runnable> queue = new LinkedBlockingQueue<>();
    private final Thread thread;

    UiThread(TaskTracker tracker) {
        this.tracker = tracker;
        thread = new Thread(this::loop, "vantrel-ui");
        thread.setDaemon(true);
        thread.start();
    }

    public boolean isCurrentThread() {
        return Thread.currentThread() == thread;
    }

    /** Queues a step. */
    public void post(Runnable step) {
        queue.add(tracker.track(step));
    }

    /** As Activity.runOnUiThread: at once when already on the UI thread, else queued. */
    public void runOnUiThread(Runnable step) {
        if (isCurrentThread()) {
            step.run();
        } else {
            post(step);
        }
    }

    void shutDown() {
        thread.interrupt();
    }

    private void loop() {
        try {
            while (true) queue.take().run();
        } catch (InterruptedException e) {
            // The device was replaced.
        }
    }
}
