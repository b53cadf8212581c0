package com.vantrel.hostlauncher;

import java.io.File;
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The Android-like host's process: like Android's zygote it has only itself on the system
 * class path, and loads the app (the kit's jar, the device doubles, the sample game and its
 * test driver) into a class loader of its own whose parent is the platform loader, so the
 * app's classes are visible through that loader alone.
 *
 *   Launcher APP_CLASSPATH DRIVER_ARGS...
 */
public final class Launcher {
    private Launcher() {}

    public static void main(String[] args) throws Exception {
        if (args.length < 1) {
            System.err.println("usage: Launcher APP_CLASSPATH DRIVER_ARGS...");
            System.exit(2);
        }
        List<URL> urls = new ArrayList<>();
        for (String entry : args[0].split(File.pathSeparator)) urls.add(new File(entry).toURI().toURL());
        ClassLoader app = new URLClassLoader("app", urls.toArray(new URL[0]),
                ClassLoader.getPlatformClassLoader());

        // The app's classes are not on the system class path.
        try {
            ClassLoader.getSystemClassLoader().loadClass("com.vantrel.host.VantrelHost");
            System.err.println("launcher: the system class loader sees the app's classes");
            System.exit(1);
        } catch (ClassNotFoundException expected) {
            System.out.println("launcher: system class path " + System.getProperty("java.class.path")
                    + "; the app's classes only in the app's class loader");
        }
        Class<?> driver = Class.forName("com.vantrel.sample.HostSessionDriver", true, app);
        int code;
        try {
            code = (Integer) driver.getMethod("run", String[].class)
                    .invoke(null, (Object) Arrays.copyOfRange(args, 1, args.length));
        } catch (InvocationTargetException e) {
            e.getCause().printStackTrace();
            code = 1;
        }
        System.exit(code);
    }
}
