package android.content.pm;

import com.vantrel.testing.android.JournaledObject;
import com.vantrel.testing.android.SimulatedDevice;

/** Knows the one app installed on the simulated device. */
public final class PackageManager extends JournaledObject {
    public static final int GET_META_DATA = 0x80;

    public static class NameNotFoundException extends Exception {
        private static final long serialVersionUID = 1L;

        public NameNotFoundException(String name) {
            super(name);
        }
    }

    private final SimulatedDevice device;

    /** Made by the simulated device. */
    public PackageManager(SimulatedDevice device) {
        this.device = device;
    }

    public PackageInfo getPackageInfo(String packageName, int flags) throws NameNotFoundException {
        record("getPackageInfo", packageName, flags);
        if (!device.packageName().equals(packageName)) throw new NameNotFoundException(packageName);
        PackageInfo info = new PackageInfo();
        info.packageName = packageName;
        info.versionName = device.versionName();
        info.versionCode = device.versionCode();
        info.firstInstallTime = device.firstInstallTime();
        info.lastUpdateTime = device.firstInstallTime();
        return info;
    }
}
