package com.vantrel.engine.bridge;

/**
 * Loads the app's shared library as an app's VM does, then calls through a native proxy: the
 * call reaches C++ only when JNI_OnLoad installed the bridge and bound the proxy's natives.
 * The proxy's id names no C++ object, so the call answers nothing.
 */
public final class SharedLibraryProbe {
    private SharedLibraryProbe() {}

    public static void main(String[] args) {
        System.load(args[0]);
        Runnable proxy = (Runnable) NativeProxyHandler.create(424242L, Runnable.class);
        proxy.run();
        System.out.println("loaded; proxy natives bound");
    }
}
