package android.view;

import android.util.AndroidRuntimeException;

/** Only for the exception Android throws when a window's views are touched off its thread. */
public final class ViewRootImpl {
    private ViewRootImpl() {}

    public static final class CalledFromWrongThreadException extends AndroidRuntimeException {
        private static final long serialVersionUID = 1L;

        public CalledFromWrongThreadException(String message) {
            super(message);
        }
    }
}
