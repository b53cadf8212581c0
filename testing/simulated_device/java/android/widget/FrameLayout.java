package android.widget;

import android.content.Context;
import android.view.ViewGroup;
import com.vantrel.testing.android.Journal;

public class FrameLayout extends ViewGroup {
    public static class LayoutParams extends ViewGroup.MarginLayoutParams {
        public static final int UNSPECIFIED_GRAVITY = -1;

        public int gravity = UNSPECIFIED_GRAVITY;

        public LayoutParams(int width, int height) {
            super(width, height);
            Journal.constructed(this, LayoutParams.class, width, height);
        }

        public LayoutParams(int width, int height, int gravity) {
            super(width, height);
            this.gravity = gravity;
            Journal.constructed(this, LayoutParams.class, width, height, gravity);
        }

        public LayoutParams(ViewGroup.LayoutParams source) {
            super(source);
            Journal.constructed(this, LayoutParams.class, source);
        }

        @Override
        protected String contents() {
            return super.contents() + ", gravity=" + gravity;
        }
    }

    public FrameLayout(Context context) {
        super(context);
        Journal.constructed(this, FrameLayout.class, context);
    }

    @Override
    protected ViewGroup.LayoutParams generateDefaultLayoutParams() {
        return new LayoutParams(LayoutParams.MATCH_PARENT, LayoutParams.MATCH_PARENT);
    }
}
