package android.os;

import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;

/**
 * A typed key-value bundle. Keys keep insertion order (Android's order is unspecified); a get of
 * the wrong type answers the default, as on Android.
 */
public final class Bundle extends JournaledObject {
    private final LinkedHashMap<String, Object> values = new LinkedHashMap<>();

    public Bundle() {
        Journal.constructed(this, Bundle.class);
    }

    public Bundle(Bundle other) {
        synchronized (other.values) {
            values.putAll(other.values);
        }
        Journal.constructed(this, Bundle.class, other);
    }

    public void putBoolean(String key, boolean value) {
        record("putBoolean", key, value);
        put(key, value);
    }

    public void putInt(String key, int value) {
        record("putInt", key, value);
        put(key, value);
    }

    public void putLong(String key, long value) {
        record("putLong", key, value);
        put(key, value);
    }

    public void putFloat(String key, float value) {
        record("putFloat", key, value);
        put(key, value);
    }

    public void putDouble(String key, double value) {
        record("putDouble", key, value);
        put(key, value);
    }

    public void putString(String key, String value) {
        record("putString", key, value);
        put(key, value);
    }

    public boolean getBoolean(String key) {
        record("getBoolean", key);
        return get(key, Boolean.class, false);
    }

    public boolean getBoolean(String key, boolean defaultValue) {
        record("getBoolean", key, defaultValue);
        return get(key, Boolean.class, defaultValue);
    }

    public int getInt(String key) {
        record("getInt", key);
        return get(key, Integer.class, 0);
    }

    public int getInt(String key, int defaultValue) {
        record("getInt", key, defaultValue);
        return get(key, Integer.class, defaultValue);
    }

    public long getLong(String key) {
        record("getLong", key);
        return get(key, Long.class, 0L);
    }

    public long getLong(String key, long defaultValue) {
        record("getLong", key, defaultValue);
        return get(key, Long.class, defaultValue);
    }

    public float getFloat(String key) {
        record("getFloat", key);
        return get(key, Float.class, 0f);
    }

    public double getDouble(String key) {
        record("getDouble", key);
        return get(key, Double.class, 0d);
    }

    public double getDouble(String key, double defaultValue) {
        record("getDouble", key, defaultValue);
        return get(key, Double.class, defaultValue);
    }

    public String getString(String key) {
        record("getString", key);
        return get(key, String.class, null);
    }

    public String getString(String key, String defaultValue) {
        record("getString", key, defaultValue);
        String value = get(key, String.class, null);
        return value == null ? defaultValue : value;
    }

    public Object get(String key) {
        record("get", key);
        synchronized (values) {
            return values.get(key);
        }
    }

    public boolean containsKey(String key) {
        record("containsKey", key);
        synchronized (values) {
            return values.containsKey(key);
        }
    }

    public Set<String> keySet() {
        record("keySet");
        synchronized (values) {
            return values.keySet();
        }
    }

    public int size() {
        record("size");
        synchronized (values) {
            return values.size();
        }
    }

    public boolean isEmpty() {
        record("isEmpty");
        synchronized (values) {
            return values.isEmpty();
        }
    }

    public void remove(String key) {
        record("remove", key);
        synchronized (values) {
            values.remove(key);
        }
    }

    public void clear() {
        record("clear");
        synchronized (values) {
            values.clear();
        }
    }

    @Override
    protected String journalText() {
        StringBuilder text = new StringBuilder(journalName()).append('{');
        synchronized (values) {
            boolean first = true;
            for (Map.Entry<String, Object> e : values.entrySet()) {
                if (!first) text.append(", ");
                first = false;
                text.append(e.getKey()).append('=').append(Journal.format(e.getValue()));
            }
        }
        return text.append('}').toString();
    }

    @Override
    public String toString() {
        return "Bundle[" + journalText() + "]";
    }

    private void put(String key, Object value) {
        synchronized (values) {
            values.put(key, value);
        }
    }

    private <T> T get(String key, Class<T> type, T defaultValue) {
        Object value;
        synchronized (values) {
            value = values.get(key);
        }
        return type.isInstance(value) ? type.cast(value) : defaultValue;
    }
}
