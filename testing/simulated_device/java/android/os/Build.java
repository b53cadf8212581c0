package android.os;

/** The device build. SDK_INT is settable so tests can run the code at other API levels. */
public class Build {
    public static final String MANUFACTURER = "Vantrel";
    public static final String BRAND = "vantrel";
    public static final String MODEL = "Simulated Device";

    public static class VERSION {
        public static volatile int SDK_INT = VERSION_CODES.R;
        public static volatile String RELEASE = "11";
    }

    public static class VERSION_CODES {
        public static final int JELLY_BEAN_MR1 = 17;
        public static final int KITKAT = 19;
        public static final int LOLLIPOP = 21;
        public static final int M = 23;
        public static final int N = 24;
        public static final int N_MR1 = 25;
        public static final int O = 26;
        public static final int P = 28;
        public static final int Q = 29;
        public static final int R = 30;
        public static final int S = 31;
        public static final int TIRAMISU = 33;
        public static final int UPSIDE_DOWN_CAKE = 34;
    }
}
