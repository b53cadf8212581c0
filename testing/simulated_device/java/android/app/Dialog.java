package android.app;

import android.content.Context;
import android.content.DialogInterface;
import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.SimulatedDevice;

public class Dialog extends JournaledObject implements DialogInterface {
    protected final Context context;
    private volatile boolean showing;

    public Dialog(Context context) {
        // As on Android, where a dialog needs the looper of the thread that makes it.
        if (!SimulatedDevice.current().ui().isCurrentThread()) {
            throw new RuntimeException(
                    "Can't create handler inside thread " + Thread.currentThread().getName()
                            + " that has not called Looper.prepare()");
        }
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
