package com.vantrel.testing.android;

import java.util.ArrayList;
import java.util.List;
import java.util.PriorityQueue;

/**
 * The simulated device's clock, in milliseconds from the device's start. It never moves by
 * itself: the host (a test, or the runtime's clock through the C++ side) advances it, and a
 * task scheduled for time t is posted to its SDK thread once the clock has reached t. Tasks due
 * at the same time are posted in the order they were scheduled, so runs repeat exactly.
 *
 * <p>Timers that are not yet due do not keep the device busy: awaitIdle() returns while they
 * wait for the clock.
 */
public final class DeviceClock {
    private static final class Timer implements Comparable<Timer> {
        final long due;
        final long sequence;
        final SdkExecutor target;
        final Runnable task;

        Timer(long due, long sequence, SdkExecutor target, Runnable task) {
            this.due = due;
            this.sequence = sequence;
            this.target = target;
            this.task = task;
        }

        @Override
        public int compareTo(Timer o) {
            if (due != o.due) return Long.compare(due, o.due);
            return Long.compare(sequence, o.sequence);
        }
    }

    private final PriorityQueue<Timer> timers = new PriorityQueue<>();
    private long now;
    private long sequence;

    public synchronized long nowMillis() {
        return now;
    }

    /** Posts {@code task} to {@code target} once the clock reaches now + delayMillis. */
    public void schedule(long delayMillis, SdkExecutor target, Runnable task) {
        if (delayMillis < 0) throw new IllegalArgumentException("a negative delay: " + delayMillis);
        boolean dueNow;
        synchronized (this) {
            dueNow = delayMillis == 0;
            if (!dueNow) timers.add(new Timer(now + delayMillis, sequence++, target, task));
        }
        if (dueNow) target.post(task);
        else postDue();
    }

    /** Moves the clock to {@code millis} (never back) and posts every task now due. */
    public void advanceTo(long millis) {
        synchronized (this) {
            if (millis > now) now = millis;
        }
        postDue();
    }

    public void advanceBy(long millis) {
        if (millis < 0) throw new IllegalArgumentException("the clock does not go back: " + millis);
        long target;
        synchronized (this) {
            target = now + millis;
        }
        advanceTo(target);
    }

    /** The timers still waiting for the clock. */
    public synchronized int pendingTimers() {
        return timers.size();
    }

    /** When the next timer is due, or -1 when none waits. */
    public synchronized long nextDueMillis() {
        Timer next = timers.peek();
        return next == null ? -1 : next.due;
    }

    private void postDue() {
        List<Timer> due = new ArrayList<>();
        synchronized (this) {
            while (!timers.isEmpty() && timers.peek().due <= now) due.add(timers.poll());
        }
        for (Timer t : due) t.target.post(t.task);
    }
}
