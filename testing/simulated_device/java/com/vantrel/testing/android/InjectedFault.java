package com.vantrel.testing.android;

/** What a double throws for a call that {@link Journal#throwOn} switched to failing. */
public final class InjectedFault extends RuntimeException {
    private static final long serialVersionUID = 1L;

    public InjectedFault(String call) {
        super("injected fault in " + call);
    }
}
