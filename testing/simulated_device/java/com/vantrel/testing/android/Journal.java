package com.vantrel.testing.android;

import java.io.File;
import java.lang.reflect.Array;
import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The simulated device's record of every call the doubles receive, in order and from any thread:
 * the receiver, the method and the arguments as they were at the time of the call. Tests read it
 * to assert the exact Java calls of the code under test.
 *
 * <p>Lines look like {@code FrameLayout#2.setVisibility(8)}, {@code
 * android.os.VibrationEffect.createOneShot(5L, -1)} and {@code FrameLayout#2 = new
 * android.widget.FrameLayout(Activity#1)}. Strings are quoted, longs end in L, floats in f.
 *
 * <p>The journal keeps the argument objects it recorded reachable (proxies among them, and so
 * the C++ objects behind them) until it is cleared; a long session clears it now and then.
 */
public final class Journal {
    /** One recorded call. */
    public static final class Entry {
        /** The receiver's journal name; for static calls and constructors, the class name. */
        public final String target;
        /** The receiver's class, or the class of a static call. */
        public final String className;
        /** The method; "<init>" for a constructor. */
        public final String method;
        /** The arguments as the journal shows them. */
        public final String[] args;
        /** The arguments themselves. */
        public final Object[] values;
        /** The thread the call came from. */
        public final String thread;
        /** The object a constructor made (null for other calls). */
        public final String created;

        Entry(String target, String className, String method, Object[] values, String created) {
            this.target = target;
            this.className = className;
            this.method = method;
            this.values = values.clone();
            this.args = new String[values.length];
            for (int i = 0; i < values.length; ++i) args[i] = format(values[i]);
            this.thread = Thread.currentThread().getName();
            this.created = created;
        }

        public String line() {
            String arguments = String.join(", ", args);
            if (created != null) return created + " = new " + className + "(" + arguments + ")";
            return target + "." + method + "(" + arguments + ")";
        }

        @Override
        public String toString() {
            return line();
        }
    }

    private static final List<Entry> ENTRIES = new ArrayList<>();
    private static final ConcurrentHashMap<String, AtomicInteger> COUNTERS = new ConcurrentHashMap<>();
    private static final java.util.Set<String> THROWING = ConcurrentHashMap.newKeySet();
    private static final ThreadLocal<int[]> QUIET = ThreadLocal.withInitial(() -> new int[1]);

    private Journal() {}

    /** Records a call on an object. */
    public static void call(Object receiver, String method, Object... args) {
        if (quiet()) return;
        add(new Entry(nameOf(receiver), receiver.getClass().getName(), method, args, null));
    }

    /** Records a static call. */
    public static void callStatic(Class<?> cls, String method, Object... args) {
        if (quiet()) return;
        add(new Entry(cls.getName(), cls.getName(), method, args, null));
    }

    /**
     * Records the construction of {@code created}, once: only the constructor of its own class
     * records, so superclass constructors stay silent.
     */
    public static void constructed(Object created, Class<?> declaringClass, Object... args) {
        if (quiet() || created.getClass() != declaringClass) return;
        String cls = created.getClass().getName();
        add(new Entry(cls, cls, "<init>", args, nameOf(created)));
    }

    public static Entry[] entries() {
        synchronized (ENTRIES) {
            return ENTRIES.toArray(new Entry[0]);
        }
    }

    public static String[] lines() {
        Entry[] entries = entries();
        String[] lines = new String[entries.length];
        for (int i = 0; i < entries.length; ++i) lines[i] = entries[i].line();
        return lines;
    }

    public static int size() {
        synchronized (ENTRIES) {
            return ENTRIES.size();
        }
    }

    public static void clear() {
        synchronized (ENTRIES) {
            ENTRIES.clear();
        }
    }

    /** Empties the journal and restarts the object numbering (a new device). */
    public static void reset() {
        clear();
        COUNTERS.clear();
        THROWING.clear();
    }

    /** Runs {@code action} without recording the calls it makes on this thread. */
    public static void quietly(Runnable action) {
        int[] depth = QUIET.get();
        ++depth[0];
        try {
            action.run();
        } finally {
            --depth[0];
        }
    }

    private static boolean quiet() {
        return QUIET.get()[0] > 0;
    }

    private static void add(Entry entry) {
        synchronized (ENTRIES) {
            ENTRIES.add(entry);
        }
        String call = entry.className + "." + entry.method;
        if (THROWING.contains(call)) throw new InjectedFault(call);
    }

    /**
     * From now on every recorded call of {@code call} ("android.os.Bundle.putInt";
     * "android.os.Bundle.<init>" for a constructor) throws an {@link InjectedFault} once it is
     * recorded, as the real SDK may throw at any call. Until {@link #clearThrows} or a reset.
     */
    public static void throwOn(String call) {
        THROWING.add(call);
    }

    public static void clearThrows() {
        THROWING.clear();
    }

    /** "FrameLayout#2": the class name without its package and a number per class. */
    static String newName(Class<?> cls) {
        String name = cls.getName();
        String shortName = name.substring(name.lastIndexOf('.') + 1);
        int number = COUNTERS.computeIfAbsent(shortName, k -> new AtomicInteger()).incrementAndGet();
        return shortName + "#" + number;
    }

    static String nameOf(Object o) {
        if (o instanceof JournaledObject) return ((JournaledObject) o).journalName();
        return format(o);
    }

    /** How the journal shows a value. */
    public static String format(Object value) {
        if (value == null) return "null";
        if (value instanceof JournaledObject) return ((JournaledObject) value).journalText();
        if (value instanceof CharSequence) return quote(value.toString());
        if (value instanceof Long) return value + "L";
        if (value instanceof Float) return value + "f";
        if (value instanceof Character) return "'" + value + "'";
        if (value instanceof Number || value instanceof Boolean) return value.toString();
        if (value instanceof Enum) return ((Enum<?>) value).name();
        if (value instanceof File) return "File(" + quote(((File) value).getPath()) + ")";
        if (Proxy.isProxyClass(value.getClass())) {
            StringBuilder text = new StringBuilder("proxy<");
            Class<?>[] interfaces = value.getClass().getInterfaces();
            for (int i = 0; i < interfaces.length; ++i) {
                if (i > 0) text.append(", ");
                text.append(interfaces[i].getName());
            }
            return text.append('>').toString();
        }
        if (value.getClass().isArray()) {
            Class<?> element = value.getClass().getComponentType();
            StringBuilder text = new StringBuilder();
            text.append(element.isPrimitive() ? element.getName() + "[]" : "").append('{');
            int n = Array.getLength(value);
            for (int i = 0; i < n; ++i) {
                if (i > 0) text.append(", ");
                Object item = Array.get(value, i);
                text.append(element.isPrimitive() ? String.valueOf(item) : format(item));
            }
            return text.append('}').toString();
        }
        return value.toString();
    }

    static String quote(String text) {
        StringBuilder quoted = new StringBuilder("\"");
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            switch (c) {
                case '"':
                    quoted.append("\\\"");
                    break;
                case '\\':
                    quoted.append("\\\\");
                    break;
                case '\n':
                    quoted.append("\\n");
                    break;
                case '\t':
                    quoted.append("\\t");
                    break;
                default:
                    if (c < 0x20) {
                        quoted.append(String.format("\\u%04x", (int) c));
                    } else {
                        quoted.append(c);
                    }
            }
        }
        return quoted.append('"').toString();
    }
}
