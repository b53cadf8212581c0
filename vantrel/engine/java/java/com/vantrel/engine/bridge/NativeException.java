package com.vantrel.engine.bridge;

/** A C++ exception that crossed into Java through a native proxy. */
public final class NativeException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    public NativeException(String message) {
        super(message);
    }
}
