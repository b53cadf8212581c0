package com.vantrel.host;

import com.vantrel.engine.Player;

/**
 * What the game's Activity calls from its lifecycle callbacks. onCreate makes the activity the
 * engine player's current activity (the kit's Android plugins take it when the game thread
 * starts the kit); the other calls leave a note for the game thread, which applies it at its
 * next frame, so none of them waits for the game. Call them on the UI thread, after
 * System.loadLibrary has loaded the library that holds the kit.
 *
 * <pre>
 * protected void onCreate(Bundle saved) { super.onCreate(saved); VantrelHost.onCreate(this); ... }
 * protected void onPause() { VantrelHost.onPause(); super.onPause(); }
 * protected void onResume() { super.onResume(); VantrelHost.onResume(); }
 * public void onWindowFocusChanged(boolean focus) { super.onWindowFocusChanged(focus); VantrelHost.onWindowFocusChanged(focus); }
 * protected void onDestroy() { VantrelHost.onDestroy(this); super.onDestroy(); }
 * </pre>
 */
public final class VantrelHost {
    // The notes' values, as the native side reads them.
    static final int PAUSE = 1;
    static final int RESUME = 2;
    static final int FOCUS_GAINED = 3;
    static final int FOCUS_LOST = 4;
    static final int DESTROY = 5;

    private VantrelHost() {}

    /** The activity (an android.app.Activity) the game runs in. */
    public static void onCreate(Object activity) {
        if (activity == null) throw new IllegalArgumentException("VantrelHost.onCreate: the activity is null");
        requireLibrary();
        Player.currentActivity = activity;
    }

    public static void onPause() {
        post(PAUSE);
    }

    public static void onResume() {
        post(RESUME);
    }

    public static void onWindowFocusChanged(boolean hasFocus) {
        post(hasFocus ? FOCUS_GAINED : FOCUS_LOST);
    }

    /**
     * The activity is going: the game thread quits the kit (saving what is unsaved) at its next
     * frame. The current activity is cleared if it is this one.
     */
    public static void onDestroy(Object activity) {
        post(DESTROY);
        if (activity != null && Player.currentActivity == activity) Player.currentActivity = null;
    }

    private static void post(int note) {
        requireLibrary();
        nativePost(note);
    }

    private static void requireLibrary() {
        if (!nativeBound()) {
            throw new IllegalStateException(
                    "the kit's native library is not loaded: call System.loadLibrary first");
        }
    }

    /** Whether the natives are bound; true only once the kit's library has bound them. */
    private static boolean nativeBound() {
        try {
            return nativeIsBound();
        } catch (UnsatisfiedLinkError e) {
            return false;
        }
    }

    private static native boolean nativeIsBound();

    private static native void nativePost(int note);
}
