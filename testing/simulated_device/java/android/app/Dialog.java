package android.app;

import android.content.Context;
import android.content.DialogInterface;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;

public class Dialog extends JournaledObject implements DialogInterface {
    protected final Context context;
    private volatile boolean showing;

    public Dialog(Context context) {
        this.context = context;
        Journal.constructed(this, Dialog.class, context);
    }

    public void show() {
        record("show");
        showing = true;
    }

    @Override
    public void dismiss() {
        record("dismiss");
        showing = false;
    }

    @Override
    public void cancel() {
        record("cancel");
        showing = false;
    }

    public boolean isShowing() {
        record("isShowing");
        return showing;
    }

    /** For tests; not journaled. */
    public boolean showing() {
        return showing;
    }

    void close() {
        showing = false;
    }
}
