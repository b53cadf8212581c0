package com.vantrel.testing.android;

import java.io.PrintWriter;
import java.io.StringWriter;
import java.util.ArrayList;
import java.util.List;

/**
 * Counts the tasks queued or running on the device's UI thread and SDK threads, so that a test
 * can wait until all of them are done, and keeps what they threw (on a real device an uncaught
 * exception on those threads would crash the app).
 */
final class TaskTracker {
    private int pending;
    private final List<String> failures = new ArrayList<>();

    synchronized void begin() {
        ++pending;
    }

    synchronized void end() {
        if (--pending == 0) notifyAll();
    }

    Runnable track(Runnable task) {
        begin();
        return () -> {
            try {
                task.run();
            } catch (Throwable t) {
                fail(t);
            } finally {
                end();
            }
        };
    }

    synchronized void fail(Throwable t) {
        StringWriter trace = new StringWriter();
        t.printStackTrace(new PrintWriter(trace));
        failures.add(Thread.currentThread().getName() + ": " + trace);
    }

    synchronized String[] takeFailures() {
        String[] taken = failures.toArray(new String[0]);
        failures.clear();
        return taken;
    }

    synchronized void awaitIdle(long timeoutMillis) throws InterruptedException {
        final long deadline = System.nanoTime() + timeoutMillis * 1_000_000L;
        while (pending > 0) {
            long remaining = (deadline - System.nanoTime()) / 1_000_000L;
            if (remaining <= 0) {
                throw new IllegalStateException("the simulated device is still busy after "
                        + timeoutMillis + " ms (" + pending + " tasks pending)");
            }
            wait(remaining);
        }
    }
}
