package android.view;

import android.content.Context;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.UiThread;

/**
 * A view: visibility, parent, layout parameters, background colour and touch listener. Once a
 * view is in the activity's window, changing it off the UI thread throws, as on Android.
 */
public class View extends JournaledObject {
    public static final int VISIBLE = 0x0;
    public static final int INVISIBLE = 0x4;
    public static final int GONE = 0x8;

    public interface OnTouchListener {
        boolean onTouch(View v, MotionEvent event);
    }

    private final Context context;
    private volatile int visibility = VISIBLE;
    private volatile ViewParent parent;
    private volatile ViewGroup.LayoutParams layoutParams;
    private volatile Integer backgroundColor;
    private volatile OnTouchListener touchListener;
    private volatile UiThread window;  // the UI thread of the window this view is in, if any

    public View(Context context) {
        this.context = context;
        Journal.constructed(this, View.class, context);
    }

    public Context getContext() {
        record("getContext");
        return context;
    }

    public void setVisibility(int visibility) {
        record("setVisibility", visibility);
        checkThread();
        this.visibility = visibility;
    }

    public int getVisibility() {
        record("getVisibility");
        return visibility;
    }

    /** Visible, and so are all its parents up to the window. */
    public boolean isShown() {
        record("isShown");
        return shown();
    }

    public final ViewParent getParent() {
        record("getParent");
        return parent;
    }

    public void setLayoutParams(ViewGroup.LayoutParams params) {
        record("setLayoutParams", params);
        if (params == null) throw new NullPointerException("Layout parameters cannot be null");
        checkThread();
        layoutParams = params;
    }

    public ViewGroup.LayoutParams getLayoutParams() {
        record("getLayoutParams");
        return layoutParams;
    }

    public void setBackgroundColor(int color) {
        record("setBackgroundColor", color);
        checkThread();
        backgroundColor = color;
    }

    public void setOnTouchListener(OnTouchListener listener) {
        record("setOnTouchListener", listener);
        touchListener = listener;
    }

    /** The touch listener first, as on Android; true when the event was consumed. */
    public boolean dispatchTouchEvent(MotionEvent event) {
        record("dispatchTouchEvent", event);
        OnTouchListener listener = touchListener;
        return listener != null && visibility == VISIBLE && listener.onTouch(this, event);
    }

    public boolean isAttachedToWindow() {
        record("isAttachedToWindow");
        return window != null;
    }

    // ---- for tests and the other doubles; not journaled --------------------------------------

    public int visibility() {
        return visibility;
    }

    public ViewParent parent() {
        return parent;
    }

    public ViewGroup.LayoutParams layoutParams() {
        return layoutParams;
    }

    /** The background colour as an ARGB int, or null when none was set. */
    public Integer backgroundColor() {
        return backgroundColor;
    }

    public OnTouchListener touchListener() {
        return touchListener;
    }

    public boolean shown() {
        if (visibility != VISIBLE) return false;
        ViewParent p = parent;
        return !(p instanceof View) || ((View) p).shown();
    }

    void setParent(ViewParent parent) {
        this.parent = parent;
    }

    void setLayoutParamsQuietly(ViewGroup.LayoutParams params) {
        layoutParams = params;
    }

    public void attachToWindow(UiThread ui) {
        window = ui;
    }

    protected UiThread window() {
        return window;
    }

    protected void checkThread() {
        UiThread ui = window;
        if (ui != null && !ui.isCurrentThread()) {
            throw new ViewRootImpl.CalledFromWrongThreadException(
                    "Only the original thread that created a view hierarchy can touch its views.");
        }
    }
}
