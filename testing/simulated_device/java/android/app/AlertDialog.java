package android.app;

import android.content.Context;
import android.content.DialogInterface;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.SimulatedDevice;

/**
 * An alert dialog with up to three buttons. Tests press a button through
 * SimulatedDevice.pressDialogButton: the button's listener runs on the UI thread, then the
 * dialog closes, as on Android.
 */
public class AlertDialog extends Dialog {
    private final CharSequence title;
    private final CharSequence message;
    private final boolean cancelable;
    private final CharSequence[] buttonTexts = new CharSequence[3];
    private final DialogInterface.OnClickListener[] listeners = new DialogInterface.OnClickListener[3];

    AlertDialog(Builder builder) {
        super(builder.context);
        title = builder.title;
        message = builder.message;
        cancelable = builder.cancelable;
        System.arraycopy(builder.buttonTexts, 0, buttonTexts, 0, 3);
        System.arraycopy(builder.listeners, 0, listeners, 0, 3);
        Journal.constructed(this, AlertDialog.class, builder.context);
    }

    @Override
    public void show() {
        super.show();
        SimulatedDevice.current().dialogShown(this);
    }

    // For tests; not journaled.
    public String title() {
        return title == null ? null : title.toString();
    }

    public String message() {
        return message == null ? null : message.toString();
    }

    public boolean cancelable() {
        return cancelable;
    }

    /** The text of BUTTON_POSITIVE, BUTTON_NEGATIVE or BUTTON_NEUTRAL, or null without one. */
    public String buttonText(int which) {
        CharSequence text = buttonTexts[slot(which)];
        return text == null ? null : text.toString();
    }

    public boolean hasListener(int which) {
        return listeners[slot(which)] != null;
    }

    /** The user presses a button: its listener, then the dialog closes. On the UI thread. */
    public void press(int which) {
        int slot = slot(which);
        if (buttonTexts[slot] == null) {
            throw new IllegalStateException("the dialog has no button " + which);
        }
        if (!showing()) throw new IllegalStateException("the dialog is not showing");
        if (listeners[slot] != null) listeners[slot].onClick(this, which);
        close();
    }

    private static int slot(int which) {
        switch (which) {
            case DialogInterface.BUTTON_POSITIVE:
                return 0;
            case DialogInterface.BUTTON_NEGATIVE:
                return 1;
            case DialogInterface.BUTTON_NEUTRAL:
                return 2;
            default:
                throw new IllegalArgumentException("not a dialog button: " + which);
        }
    }

    public static class Builder extends JournaledObject {
        private final Context context;
        private CharSequence title;
        private CharSequence message;
        private boolean cancelable = true;
        private final CharSequence[] buttonTexts = new CharSequence[3];
        private final DialogInterface.OnClickListener[] listeners =
                new DialogInterface.OnClickListener[3];

        public Builder(Context context) {
            this.context = context;
            Journal.constructed(this, Builder.class, context);
        }

        public Builder setTitle(CharSequence title) {
            record("setTitle", title);
            this.title = title;
            return this;
        }

        public Builder setTitle(int titleId) {
            record("setTitle", titleId);
            this.title = "@string/" + titleId;
            return this;
        }

        public Builder setMessage(CharSequence message) {
            record("setMessage", message);
            this.message = message;
            return this;
        }

        public Builder setMessage(int messageId) {
            record("setMessage", messageId);
            this.message = "@string/" + messageId;
            return this;
        }

        public Builder setPositiveButton(CharSequence text, DialogInterface.OnClickListener listener) {
            record("setPositiveButton", text, listener);
            return button(0, text, listener);
        }

        public Builder setPositiveButton(int textId, DialogInterface.OnClickListener listener) {
            record("setPositiveButton", textId, listener);
            return button(0, "@string/" + textId, listener);
        }

        public Builder setNegativeButton(CharSequence text, DialogInterface.OnClickListener listener) {
            record("setNegativeButton", text, listener);
            return button(1, text, listener);
        }

        public Builder setNegativeButton(int textId, DialogInterface.OnClickListener listener) {
            record("setNegativeButton", textId, listener);
            return button(1, "@string/" + textId, listener);
        }

        public Builder setNeutralButton(CharSequence text, DialogInterface.OnClickListener listener) {
            record("setNeutralButton", text, listener);
            return button(2, text, listener);
        }

        public Builder setCancelable(boolean cancelable) {
            record("setCancelable", cancelable);
            this.cancelable = cancelable;
            return this;
        }

        public AlertDialog create() {
            record("create");
            AlertDialog[] dialog = new AlertDialog[1];
            Journal.quietly(() -> dialog[0] = new AlertDialog(this));
            return dialog[0];
        }

        /** Creates the dialog and shows it. */
        public AlertDialog show() {
            record("show");
            AlertDialog[] dialog = new AlertDialog[1];
            Journal.quietly(() -> {
                dialog[0] = new AlertDialog(this);
                dialog[0].show();
            });
            return dialog[0];
        }

        private Builder button(int slot, CharSequence text, DialogInterface.OnClickListener listener) {
            buttonTexts[slot] = text;
            listeners[slot] = listener;
            return this;
        }
    }
}
