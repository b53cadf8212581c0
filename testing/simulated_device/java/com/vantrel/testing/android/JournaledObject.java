package com.vantrel.testing.android;

/** A double whose calls go to the journal under a name of its own ("FrameLayout#2"). */
public abstract class JournaledObject {
    private final String journalName = Journal.newName(getClass());

    public final String journalName() {
        return journalName;
    }

    /** How the journal shows this object as an argument; contents where they matter. */
    protected String journalText() {
        return journalName;
    }

    protected final void record(String method, Object... args) {
        Journal.call(this, method, args);
    }

    @Override
    public String toString() {
        return journalName;
    }
}
