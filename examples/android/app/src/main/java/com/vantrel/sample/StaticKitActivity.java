package com.vantrel.sample;

/** The game's native library links the kit (Vantrel::kit, static). */
public final class StaticKitActivity extends SampleActivity {
    static {
        System.loadLibrary("samplegame_static");
    }
}
