#pragma once
/// @struct Vantrel::AdManagerConfig
/// AdManagerConfig: how the ad manager behaves.

#include <cstdint>

#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

struct AdManagerConfig {
    /// Pause the music while a full-screen ad shows.
    bool AudioMute = true;
    /// Minimum seconds between two interstitials.
    std::int32_t InterstitialAdIntervalTimeSec = 0;
    /// A rewarded video also restarts the interstitial interval.
    bool UpdateIntervalWhenPlayingVideoAd = true;

    VANTREL_RECORD(AdManagerConfig, AudioMute, InterstitialAdIntervalTimeSec,
                   UpdateIntervalWhenPlayingVideoAd);
};

}  // namespace Vantrel
