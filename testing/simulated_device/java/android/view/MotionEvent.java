package android.view;

import com.vantrel.testing.android.Journal;
import com.vantrel.testing.android.JournaledObject;

public final class MotionEvent extends JournaledObject {
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;

    private final long downTime;
    private final long eventTime;
    private final int action;
    private final float x;
    private final float y;

    private MotionEvent(long downTime, long eventTime, int action, float x, float y) {
        this.downTime = downTime;
        this.eventTime = eventTime;
        this.action = action;
        this.x = x;
        this.y = y;
    }

    public static MotionEvent obtain(long downTime, long eventTime, int action, float x, float y,
                                     int metaState) {
        Journal.callStatic(MotionEvent.class, "obtain", downTime, eventTime, action, x, y, metaState);
        return new MotionEvent(downTime, eventTime, action, x, y);
    }

    public int getAction() {
        record("getAction");
        return action;
    }

    public float getX() {
        record("getX");
        return x;
    }

    public float getY() {
        record("getY");
        return y;
    }

    public long getDownTime() {
        record("getDownTime");
        return downTime;
    }

    public long getEventTime() {
        record("getEventTime");
        return eventTime;
    }

    public void recycle() {
        record("recycle");
    }

    @Override
    protected String journalText() {
        return journalName() + "{action=" + action + ", x=" + x + ", y=" + y + "}";
    }
}
