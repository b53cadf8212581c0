package com.vantrel.engine;

/** The engine's player: the activity the game runs in, as the engine's own Java side sets it. */
public final class Player {
    /** The current Android activity, or null before there is one. */
    public static volatile Object currentActivity;

    private Player() {}
}
