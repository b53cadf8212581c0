package com.vantrel.engine.bridge;

import java.lang.ref.PhantomReference;
import java.lang.ref.ReferenceQueue;
import java.util.Collections;
import java.util.HashSet;
import java.util.Set;

/**
 * Tells the native side when Java has collected a proxy, so that the C++ object it kept alive
 * can go. Phantom references rather than a Cleaner, which older Android releases lack.
 */
final class ProxyReaper {
    private static final ReferenceQueue<Object> QUEUE = new ReferenceQueue<Object>();
    private static final Set<Tracked> TRACKED = Collections.synchronizedSet(new HashSet<Tracked>());

    private static final class Tracked extends PhantomReference<Object> {
        final long id;

        Tracked(Object proxy, long id) {
            super(proxy, QUEUE);
            this.id = id;
        }
    }

    static {
        Thread reaper = new Thread(new Runnable() {
            @Override
            public void run() {
                reap();
            }
        }, "vantrel-proxy-reaper");
        reaper.setDaemon(true);
        reaper.start();
    }

    private ProxyReaper() {}

    static void track(Object proxy, long id) {
        TRACKED.add(new Tracked(proxy, id));
    }

    private static void reap() {
        while (true) {
            try {
                Tracked gone = (Tracked) QUEUE.remove();
                TRACKED.remove(gone);
                NativeProxyHandler.nativeRelease(gone.id);
            } catch (InterruptedException e) {
                return;
            }
        }
    }
}
