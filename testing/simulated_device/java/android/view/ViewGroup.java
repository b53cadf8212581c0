package android.view;

import android.content.Context;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.UiThread;
import java.util.ArrayList;
import java.util.List;

public abstract class ViewGroup extends View implements ViewParent {
    public static class LayoutParams extends JournaledObject {
        public static final int FILL_PARENT = -1;
        public static final int MATCH_PARENT = -1;
        public static final int WRAP_CONTENT = -2;

        public int width;
        public int height;

        public LayoutParams(int width, int height) {
            this.width = width;
            this.height = height;
            Journal.constructed(this, LayoutParams.class, width, height);
        }

        public LayoutParams(LayoutParams source) {
            this.width = source.width;
            this.height = source.height;
            Journal.constructed(this, LayoutParams.class, source);
        }

        protected String contents() {
            return "width=" + width + ", height=" + height;
        }

        @Override
        protected String journalText() {
            return journalName() + "{" + contents() + "}";
        }
    }

    public static class MarginLayoutParams extends LayoutParams {
        public int leftMargin;
        public int topMargin;
        public int rightMargin;
        public int bottomMargin;

        public MarginLayoutParams(int width, int height) {
            super(width, height);
            Journal.constructed(this, MarginLayoutParams.class, width, height);
        }

        public MarginLayoutParams(LayoutParams source) {
            super(source);
            Journal.constructed(this, MarginLayoutParams.class, source);
        }

        public void setMargins(int left, int top, int right, int bottom) {
            record("setMargins", left, top, right, bottom);
            leftMargin = left;
            topMargin = top;
            rightMargin = right;
            bottomMargin = bottom;
        }

        @Override
        protected String contents() {
            return super.contents() + ", margins=[" + leftMargin + ", " + topMargin + ", "
                    + rightMargin + ", " + bottomMargin + "]";
        }
    }

    private final List<View> children = new ArrayList<>();

    public ViewGroup(Context context) {
        super(context);
        Journal.constructed(this, ViewGroup.class, context);
    }

    public void addView(View child) {
        record("addView", child);
        addViewInner(child, -1, null);
    }

    public void addView(View child, int index) {
        record("addView", child, index);
        addViewInner(child, index, null);
    }

    public void addView(View child, LayoutParams params) {
        record("addView", child, params);
        if (params == null) throw new IllegalArgumentException("params == null");
        addViewInner(child, -1, params);
    }

    public void removeView(View child) {
        record("removeView", child);
        checkThread();
        synchronized (children) {
            if (children.remove(child)) {
                child.setParent(null);
                child.attachToWindow(null);
            }
        }
    }

    public int getChildCount() {
        record("getChildCount");
        synchronized (children) {
            return children.size();
        }
    }

    public View getChildAt(int index) {
        record("getChildAt", index);
        synchronized (children) {
            return index >= 0 && index < children.size() ? children.get(index) : null;
        }
    }

    protected LayoutParams generateDefaultLayoutParams() {
        return new LayoutParams(LayoutParams.WRAP_CONTENT, LayoutParams.WRAP_CONTENT);
    }

    /** For tests; not journaled. */
    public View[] children() {
        synchronized (children) {
            return children.toArray(new View[0]);
        }
    }

    /** The window adds content views through this (journaled by the caller). */
    public void addViewFromWindow(View child, LayoutParams params) {
        if (params == null) throw new NullPointerException("params");
        addViewInner(child, -1, params);
    }

    @Override
    public void attachToWindow(UiThread ui) {
        super.attachToWindow(ui);
        for (View child : children()) child.attachToWindow(ui);
    }

    private void addViewInner(View child, int index, LayoutParams params) {
        checkThread();
        if (child.parent() != null) {
            throw new IllegalStateException("The specified child already has a parent. You must "
                    + "call removeView() on the child's parent first.");
        }
        LayoutParams effective = params != null ? params : child.layoutParams();
        if (effective == null) {
            LayoutParams[] made = new LayoutParams[1];
            Journal.quietly(() -> made[0] = generateDefaultLayoutParams());
            effective = made[0];
        }
        synchronized (children) {
            if (index < 0 || index > children.size()) {
                children.add(child);
            } else {
                children.add(index, child);
            }
        }
        child.setLayoutParamsQuietly(effective);
        child.setParent(this);
        child.attachToWindow(window());
    }
}
