package android.app;

import android.content.Context;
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

    /** Made by the simulated device. */
    public Activity(SimulatedDevice device) {
        super(device);
        content = new Content(this);
        content.attachToWindow(device.ui());
        Journal.constructed(this, Activity.class);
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
