package android.os;

import com.vantrel.testing.android.JournaledObject;

/** The device's vibrator; it records what it is asked to play. */
public final class Vibrator extends JournaledObject {
    public boolean hasVibrator() {
        record("hasVibrator");
        return true;
    }

    /** Deprecated on Android 8 in favour of vibrate(VibrationEffect), still there. */
    public void vibrate(long milliseconds) {
        record("vibrate", milliseconds);
    }

    /** Deprecated on Android 8; repeat -1 plays the pattern once. */
    public void vibrate(long[] pattern, int repeat) {
        record("vibrate", pattern, repeat);
        if (repeat < -1 || repeat >= pattern.length) throw new ArrayIndexOutOfBoundsException(repeat);
    }

    public void vibrate(VibrationEffect effect) {
        record("vibrate", effect);
        if (effect == null) throw new NullPointerException("effect");
    }

    public void cancel() {
        record("cancel");
    }
}
