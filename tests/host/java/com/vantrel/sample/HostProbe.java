package com.vantrel.sample;

/** A native thread's plain FindClass, as a game's own thread would try it. */
final class HostProbe {
    static {
        System.loadLibrary("vantrelhostprobe");
    }

    private HostProbe() {}

    /** Whether a new native thread, attached to the VM, finds the class with FindClass. */
    static native boolean findClassOnNativeThread(String binaryName);
}
