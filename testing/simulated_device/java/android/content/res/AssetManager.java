package android.content.res;

import com.vantrel.testing.android.JournaledObject;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;

/**
 * The package's asset files, served from a folder of the desktop (the device's assets folder,
 * none by default). As on Android, a name the package does not have, or one that leaves the
 * folder, throws FileNotFoundException.
 */
public final class AssetManager extends JournaledObject {
    private volatile File folder;

    /** Made by the simulated device. */
    public AssetManager() {}

    /** The folder the package's assets come from; null: the package has none. */
    public void serveFolder(File folder) {
        this.folder = folder;
    }

    public InputStream open(String fileName) throws IOException {
        record("open", fileName);
        File root = folder;
        if (fileName == null) throw new NullPointerException("fileName");
        if (root == null) throw new FileNotFoundException(fileName);
        File file = new File(root, fileName);
        String base = root.getCanonicalPath() + File.separator;
        if (!file.getCanonicalPath().startsWith(base) || !file.isFile()) {
            throw new FileNotFoundException(fileName);
        }
        return new FileInputStream(file);
    }
}
