package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.View;
import android.view.ViewGroup;
import android.view.WindowManager;
import android.widget.FrameLayout;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.SimulatedDevice;

/**
 * The activity the game runs in. "runOnUiThread" runs a step on the device's UI thread: at
 * once when called there, else queued behind the steps posted before it. Content views added
 * with "addContentView" go on top of the game's view.
 */
public class Activity extends Context {
    /** The window's content frame, which content views are added to. */
    private static final class Content extends FrameLayout {
        Content(Context context) {
            super(context);
        }
    }

    private final FrameLayout content;

    /** An app's own activity (a subclass), on the device installed last. */
    public Activity() {
        this(SimulatedDevice.current());
    }

    /** Made by the simulated device. */
    public Activity(SimulatedDevice device) {
        super(device);
        content = new Content(this);
        content.attachToWindow(device.ui());
        Journal.constructed(this, Activity.class);
    }

    // The lifecycle callbacks an app's activity overrides; the host (a test) calls them on the
    // UI thread, in the order Android does.
    protected void onCreate(Bundle savedInstanceState) {
        record("onCreate", savedInstanceState);
    }

    protected void onResume() {
        record("onResume");
    }

    protected void onPause() {
        record("onPause");
    }

    public void onWindowFocusChanged(boolean hasFocus) {
        record("onWindowFocusChanged", hasFocus);
    }

    protected void onDestroy() {
        record("onDestroy");
    }

    public void runOnUiThread(Runnable action) {
        record("runOnUiThread", action);
        device.ui().runOnUiThread(action);
    }

    public void addContentView(View view, ViewGroup.LayoutParams params) {
        record("addContentView", view, params);
        content.addViewFromWindow(view, params);
    }

    public WindowManager getWindowManager() {
        record("getWindowManager");
        return device.windowManager();
    }

    /** The views added with addContentView, in order (for tests; not journaled). */
    public View[] contentViews() {
        return content.children();
    }
}
