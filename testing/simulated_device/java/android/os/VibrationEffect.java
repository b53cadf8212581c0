package android.os;

import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;
import java.util.Arrays;

/** A vibration: one shot of a duration and amplitude, or a waveform of off/on timings. */
public final class VibrationEffect extends JournaledObject {
    public static final int DEFAULT_AMPLITUDE = -1;

    private final long[] timings;
    private final int[] amplitudes;
    private final int repeat;

    private VibrationEffect(long[] timings, int[] amplitudes, int repeat) {
        this.timings = timings;
        this.amplitudes = amplitudes;
        this.repeat = repeat;
    }

    public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
        Journal.callStatic(VibrationEffect.class, "createOneShot", milliseconds, amplitude);
        if (milliseconds <= 0) throw new IllegalArgumentException("timing must be positive");
        checkAmplitude(amplitude);
        return new VibrationEffect(new long[] {milliseconds}, new int[] {amplitude}, -1);
    }

    /** Timings alternate off and on, starting with off; played once when repeat is -1. */
    public static VibrationEffect createWaveform(long[] timings, int repeat) {
        Journal.callStatic(VibrationEffect.class, "createWaveform", timings, repeat);
        int[] amplitudes = new int[timings.length];
        for (int i = 0; i < amplitudes.length; ++i) amplitudes[i] = i % 2 == 0 ? 0 : DEFAULT_AMPLITUDE;
        return waveform(timings, amplitudes, repeat);
    }

    public static VibrationEffect createWaveform(long[] timings, int[] amplitudes, int repeat) {
        Journal.callStatic(VibrationEffect.class, "createWaveform", timings, amplitudes, repeat);
        if (amplitudes.length != timings.length) {
            throw new IllegalArgumentException("timing and amplitude arrays must be of equal length");
        }
        for (int a : amplitudes) {
            if (a != 0) checkAmplitude(a);
        }
        return waveform(timings, amplitudes.clone(), repeat);
    }

    private static VibrationEffect waveform(long[] timings, int[] amplitudes, int repeat) {
        if (timings.length == 0) throw new IllegalArgumentException("timings must not be empty");
        for (long t : timings) {
            if (t < 0) throw new IllegalArgumentException("timings must all be >= 0");
        }
        if (repeat < -1 || repeat >= timings.length) {
            throw new IllegalArgumentException("repeat index must be within the bounds of the timings array");
        }
        return new VibrationEffect(timings.clone(), amplitudes, repeat);
    }

    private static void checkAmplitude(int amplitude) {
        if (amplitude != DEFAULT_AMPLITUDE && (amplitude < 1 || amplitude > 255)) {
            throw new IllegalArgumentException(
                    "amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive");
        }
    }

    // For tests; not journaled.
    public long[] timings() {
        return timings.clone();
    }

    public int[] amplitudes() {
        return amplitudes.clone();
    }

    public int repeat() {
        return repeat;
    }

    @Override
    protected String journalText() {
        return journalName() + "{timings=" + Arrays.toString(timings) + ", amplitudes="
                + Arrays.toString(amplitudes) + ", repeat=" + repeat + "}";
    }
}
