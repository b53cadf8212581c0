package android.content.pm;

import com.vantrel.testing.android.JournaledObject;

public final class PackageInfo extends JournaledObject {
    public String packageName;
    public String versionName;
    /** Deprecated on Android 9 in favour of getLongVersionCode, but still filled in. */
    public int versionCode;
    public long firstInstallTime;
    public long lastUpdateTime;

    public long getLongVersionCode() {
        record("getLongVersionCode");
        return versionCode;
    }
}
