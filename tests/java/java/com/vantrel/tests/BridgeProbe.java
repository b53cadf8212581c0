package com.vantrel.tests;

import android.view.View;
import android.view.ViewGroup;
import java.util.concurrent.Callable;

/** Java members shaped to probe the bridge: overloads that report which one ran, and more. */
public final class BridgeProbe {
    public static int counter;
    public static String label = "initial";

    public int number = 7;
    public String name;
    public Object anything;
    public long[] values = {1, 2, 3};

    public BridgeProbe() {}

    public BridgeProbe(int number) {
        this.number = number;
    }

    public BridgeProbe(CharSequence name) {
        this.name = "CharSequence:" + name;
    }

    public BridgeProbe(Object anything) {
        this.anything = anything;
        this.name = "Object";
    }

    public static String pick(Object o) { return "Object"; }
    public static String pick(CharSequence s) { return "CharSequence"; }
    public static String pick(String s) { return "String"; }
    public static String pick(View v) { return "View"; }
    public static String pick(ViewGroup g) { return "ViewGroup"; }
    public static String pick(int i) { return "int"; }
    public static String pick(long l) { return "long"; }
    public static String pick(float f) { return "float"; }
    public static String pick(double d) { return "double"; }
    public static String pick(boolean b) { return "boolean"; }
    public static String pick(short s) { return "short"; }
    public static String pick(byte b) { return "byte"; }
    public static String pick(char c) { return "char"; }
    public static String pick(long[] a) { return "long[]"; }
    public static String pick(String[] a) { return "String[]"; }
    public static String pick(int i, String s) { return "int,String"; }
    public static String pick(long l, Object o) { return "long,Object"; }

    /** Neither is more specific for (String, String). */
    public static String tie(CharSequence a, Object b) { return "CharSequence,Object"; }
    public static String tie(Object a, CharSequence b) { return "Object,CharSequence"; }

    public String describe(View v) { return "View " + v.getClass().getSimpleName(); }

    public static String echo(String s) { return s; }
    public static int length(String s) { return s.length(); }
    public static String nothing() { return null; }
    public static long sum(long[] values) {
        long total = 0;
        for (long v : values) total += v;
        return total;
    }
    public static String join(String[] parts) { return String.join("|", parts); }
    public static long[] squares(int n) {
        long[] out = new long[n];
        for (int i = 0; i < n; ++i) out[i] = (long) i * i;
        return out;
    }
    public static Object[] mixed() { return new Object[] {"a", 1}; }
    public static int twice(int x) { return 2 * x; }
    public static long widen(long x) { return x; }

    public static void fail(String message) {
        throw new IllegalStateException(message);
    }

    public int instanceOnly() { return number; }

    // Members the bridge must not reach: JNI finds them by signature, reflection does not.
    private static int hidden(int x) { return -x; }
    private int hiddenOfObject() { return number; }
    private static int secret = 42;
    private BridgeProbe(long seed) { this.number = (int) seed; }

    /** Calls the callable on a new Java thread; its result, or what it threw as "class: message". */
    public static Object callOnJavaThread(Callable<?> callable) throws InterruptedException {
        Object[] result = new Object[1];
        Thread t = new Thread(() -> {
            try {
                result[0] = callable.call();
            } catch (Throwable e) {
                result[0] = e.getClass().getName() + ": " + e.getMessage();
            }
        }, "probe-java-thread");
        t.start();
        t.join();
        return result[0];
    }

    /** The answers of a proxy, one per return type, as text. */
    public interface Answers {
        boolean flag();
        int count();
        long big();
        float ratio();
        double precise();
        String text();
        Object object();
        void nothing();
    }

    public static String ask(Answers a) {
        a.nothing();
        return a.flag() + " " + a.count() + " " + a.big() + " " + a.ratio() + " " + a.precise()
                + " " + a.text() + " " + a.object();
    }

    public static String identity(Object proxy) {
        return proxy.hashCode() == System.identityHashCode(proxy) && proxy.equals(proxy)
                        && !proxy.equals(new Object())
                ? proxy.toString()
                : "broken";
    }

    /** A class whose static initializer fails. */
    public static final class Broken {
        static {
            if (Boolean.parseBoolean("true")) throw new IllegalStateException("broken on purpose");
        }

        public static int value() { return 1; }
    }
}
