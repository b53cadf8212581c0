package com.vantrel.sample;

/** The kit ships as libvantrel.so; the game's library calls its C interface. */
public final class SharedKitActivity extends SampleActivity {
    static {
        System.loadLibrary("vantrel");
        System.loadLibrary("samplegame");
    }
}
