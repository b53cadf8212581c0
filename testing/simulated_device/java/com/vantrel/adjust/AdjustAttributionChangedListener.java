package com.vantrel.adjust;

/** Told the attribution network's name when the attribution is known or changes. */
public interface AdjustAttributionChangedListener {
    void onAttributionChanged(String network);
}
