package android.media;

import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;

import java.util.Arrays;

/**
 * A streaming audio track (the constructor of API 3, float PCM of API 21, underrun count of
 * API 24). It journals its calls (a write by its size, not its samples) and keeps every sample
 * it was given, which a test reads with receivedSamples(). Blocking writes are paced as a
 * device plays: the track drains frames at its sample rate while playing, and a write waits
 * while its buffer is full. A write that comes after the buffer ran dry counts an underrun.
 */
public class AudioTrack extends JournaledObject {
    public static final int MODE_STATIC = 0;
    public static final int MODE_STREAM = 1;
    public static final int STATE_UNINITIALIZED = 0;
    public static final int STATE_INITIALIZED = 1;
    public static final int PLAYSTATE_STOPPED = 1;
    public static final int PLAYSTATE_PAUSED = 2;
    public static final int PLAYSTATE_PLAYING = 3;
    public static final int WRITE_BLOCKING = 0;
    public static final int WRITE_NON_BLOCKING = 1;
    public static final int SUCCESS = 0;
    public static final int ERROR = -1;
    public static final int ERROR_BAD_VALUE = -2;
    public static final int ERROR_INVALID_OPERATION = -3;

    // AudioFormat's values for the encodings and channel masks the double knows.
    static final int ENCODING_PCM_16BIT = 2;
    static final int ENCODING_PCM_FLOAT = 4;
    static final int CHANNEL_OUT_MONO = 4;
    static final int CHANNEL_OUT_STEREO = 12;

    private static volatile AudioTrack latest;

    private final int sampleRate;
    private final int channels;
    private final int encoding;
    private final int bufferFrames;
    private final int mode;
    private int state = STATE_UNINITIALIZED;
    private int playState = PLAYSTATE_STOPPED;
    private float[] received = new float[4096];
    private int receivedCount;
    private long framesWritten;
    private long playStartNanos;
    private long framesAtPlayStart;
    private int underruns;

    public static int getMinBufferSize(int sampleRateInHz, int channelConfig, int audioFormat) {
        Journal.callStatic(AudioTrack.class, "getMinBufferSize", sampleRateInHz, channelConfig, audioFormat);
        int channels = channelCount(channelConfig);
        int bytes = bytesPerSample(audioFormat);
        if (sampleRateInHz < 4000 || sampleRateInHz > 192000 || channels == 0 || bytes == 0) return ERROR_BAD_VALUE;
        return sampleRateInHz / 50 * channels * bytes;  // 20 ms
    }

    /** Deprecated on Android 8 in favour of the builder, still there. */
    public AudioTrack(int streamType, int sampleRateInHz, int channelConfig, int audioFormat,
                      int bufferSizeInBytes, int mode) {
        Journal.constructed(this, AudioTrack.class, streamType, sampleRateInHz, channelConfig,
                audioFormat, bufferSizeInBytes, mode);
        this.sampleRate = sampleRateInHz;
        this.channels = channelCount(channelConfig);
        this.encoding = audioFormat;
        this.mode = mode;
        int frameBytes = channels * bytesPerSample(audioFormat);
        this.bufferFrames = frameBytes == 0 ? 0 : bufferSizeInBytes / frameBytes;
        if (frameBytes == 0 || sampleRateInHz < 4000 || sampleRateInHz > 192000 || bufferFrames <= 0
                || (mode != MODE_STREAM && mode != MODE_STATIC)) {
            throw new IllegalArgumentException("unsupported AudioTrack parameters");
        }
        state = STATE_INITIALIZED;
        latest = this;
    }

    /** The track made last (for tests). */
    public static AudioTrack latest() {
        return latest;
    }

    public synchronized int getState() {
        return state;
    }

    public synchronized int getPlayState() {
        return playState;
    }

    public synchronized int getSampleRate() {
        return sampleRate;
    }

    public synchronized void play() {
        record("play");
        requireInitialized("play");
        if (playState != PLAYSTATE_PLAYING) {
            framesAtPlayStart = playedFrames();
            playStartNanos = System.nanoTime();
            playState = PLAYSTATE_PLAYING;
        }
        notifyAll();
    }

    public synchronized void pause() {
        record("pause");
        requireInitialized("pause");
        framesAtPlayStart = playedFrames();
        playState = PLAYSTATE_PAUSED;
        notifyAll();
    }

    public synchronized void stop() {
        record("stop");
        requireInitialized("stop");
        framesAtPlayStart = framesWritten;  // what was written plays out
        playState = PLAYSTATE_STOPPED;
        notifyAll();
    }

    public synchronized void flush() {
        record("flush");
    }

    public synchronized void release() {
        record("release");
        playState = PLAYSTATE_STOPPED;
        state = STATE_UNINITIALIZED;
        notifyAll();
    }

    public synchronized int getUnderrunCount() {
        return underruns;
    }

    public int write(float[] audioData, int offsetInFloats, int sizeInFloats, int writeMode) {
        record("write", offsetInFloats, sizeInFloats, writeMode);
        synchronized (this) {
            if (state != STATE_INITIALIZED || encoding != ENCODING_PCM_FLOAT) return ERROR_INVALID_OPERATION;
            if (audioData == null || offsetInFloats < 0 || sizeInFloats < 0
                    || offsetInFloats + sizeInFloats > audioData.length || sizeInFloats % channels != 0
                    || (writeMode != WRITE_BLOCKING && writeMode != WRITE_NON_BLOCKING)) {
                return ERROR_BAD_VALUE;
            }
            if (playState == PLAYSTATE_PLAYING && framesWritten > 0 && playedFrames() >= framesWritten) {
                underruns++;
                framesAtPlayStart = framesWritten;  // the device starved and starts again
                playStartNanos = System.nanoTime();
            }
            int frames = sizeInFloats / channels;
            int done = 0;
            while (done < frames) {
                long room = bufferFrames - (framesWritten - playedFrames());
                if (room <= 0) {
                    if (writeMode == WRITE_NON_BLOCKING || playState != PLAYSTATE_PLAYING) break;
                    try {
                        wait(1);
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                        break;
                    }
                    if (state != STATE_INITIALIZED) break;
                    continue;
                }
                int n = (int) Math.min(room, frames - done);
                append(audioData, offsetInFloats + done * channels, n * channels);
                framesWritten += n;
                done += n;
            }
            return done * channels;
        }
    }

    /** Every sample written so far, interleaved (for tests). */
    public synchronized float[] receivedSamples() {
        return Arrays.copyOf(received, receivedCount);
    }

    private long playedFrames() {
        if (playState != PLAYSTATE_PLAYING) return framesAtPlayStart;
        long elapsed = (System.nanoTime() - playStartNanos) * sampleRate / 1_000_000_000L;
        return Math.min(framesWritten, framesAtPlayStart + elapsed);
    }

    private void append(float[] data, int from, int count) {
        if (receivedCount + count > received.length) {
            received = Arrays.copyOf(received, Math.max(received.length * 2, receivedCount + count));
        }
        System.arraycopy(data, from, received, receivedCount, count);
        receivedCount += count;
    }

    private void requireInitialized(String call) {
        if (state != STATE_INITIALIZED) throw new IllegalStateException(call + "() called on an uninitialized AudioTrack");
    }

    private static int channelCount(int channelConfig) {
        return channelConfig == CHANNEL_OUT_STEREO ? 2 : channelConfig == CHANNEL_OUT_MONO ? 1 : 0;
    }

    private static int bytesPerSample(int audioFormat) {
        return audioFormat == ENCODING_PCM_FLOAT ? 4 : audioFormat == ENCODING_PCM_16BIT ? 2 : 0;
    }
}
