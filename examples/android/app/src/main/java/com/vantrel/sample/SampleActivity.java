package com.vantrel.sample;

import android.app.Activity;
import android.os.Bundle;
import com.vantrel.host.VantrelHost;

/**
 * The sample game's activity: it forwards its lifecycle to the kit (VantrelHost) and starts
 * the game's native thread. Its two subclasses load the native code either way the kit ships:
 * StaticKitActivity (the game's library links the kit) and SharedKitActivity (libvantrel.so
 * beside the game's library).
 */
public abstract class SampleActivity extends Activity {
    /** What the game shows (the native GameState): 5 once the game thread has ended. */
    public static final int ENDED = 5;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        VantrelHost.onCreate(this);
        nativeStartGame();
    }

    @Override
    protected void onResume() {
        super.onResume();
        VantrelHost.onResume();
    }

    @Override
    protected void onPause() {
        VantrelHost.onPause();
        super.onPause();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        VantrelHost.onWindowFocusChanged(hasFocus);
    }

    @Override
    protected void onDestroy() {
        VantrelHost.onDestroy(this);
        super.onDestroy();
    }

    /** What the game thread shows now (0 not started, 2 session played, 3 paused, 5 ended). */
    public static int gameState() {
        return nativeGameState();
    }

    private static native void nativeStartGame();

    private static native int nativeGameState();
}
