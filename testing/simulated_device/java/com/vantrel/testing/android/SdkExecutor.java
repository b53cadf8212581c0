package com.vantrel.testing.android;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Threads of a simulated SDK, for the callbacks a real SDK delivers on threads of its own. With
 * one thread (the usual choice) callbacks arrive in posting order.
 */
public final class SdkExecutor {
    private final String name;
    private final TaskTracker tracker;
    private final ExecutorService executor;
    private final ThreadGroup group;

    SdkExecutor(String name, int threads, TaskTracker tracker) {
        if (threads < 1) throw new IllegalArgumentException("an SDK needs at least one thread");
        this.name = name;
        this.tracker = tracker;
        this.group = new ThreadGroup("vantrel-sdk-" + name);
        final AtomicInteger count = new AtomicInteger();
        executor = Executors.newFixedThreadPool(threads, task -> {
            Thread t = new Thread(group, task, "vantrel-sdk-" + name + "-" + count.incrementAndGet());
            t.setDaemon(true);
            return t;
        });
    }

    public String name() {
        return name;
    }

    public void post(Runnable callback) {
        executor.execute(tracker.track(callback));
    }

    public boolean isSdkThread() {
        return Thread.currentThread().getThreadGroup() == group;
    }

    void shutDown() {
        executor.shutdownNow();
    }
}
