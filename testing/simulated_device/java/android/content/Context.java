package android.content;

import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.content.res.Resources;
import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.SimulatedDevice;
import java.io.File;

/** The simulated device's context: its services, resources, package and folders. */
public abstract class Context extends JournaledObject {
    public static final String VIBRATOR_SERVICE = "vibrator";
    public static final String WINDOW_SERVICE = "window";

    protected final SimulatedDevice device;

    protected Context(SimulatedDevice device) {
        this.device = device;
    }

    public Object getSystemService(String name) {
        record("getSystemService", name);
        if (VIBRATOR_SERVICE.equals(name)) return device.vibrator();
        if (WINDOW_SERVICE.equals(name)) return device.windowManager();
        return null;
    }

    public AssetManager getAssets() {
        record("getAssets");
        return device.assets();
    }

    public Resources getResources() {
        record("getResources");
        return device.resources();
    }

    public PackageManager getPackageManager() {
        record("getPackageManager");
        return device.packageManager();
    }

    public String getPackageName() {
        record("getPackageName");
        return device.packageName();
    }

    public Context getApplicationContext() {
        record("getApplicationContext");
        return device.application();
    }

    public File getFilesDir() {
        record("getFilesDir");
        return device.filesDir();
    }

    public File getCacheDir() {
        record("getCacheDir");
        return device.cacheDir();
    }
}
