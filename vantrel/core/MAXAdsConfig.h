#pragma once
/// @struct Vantrel::MAXAdsConfig
/// MAXAdsConfig: the mediation SDK's settings per platform, and the SDK key.

#include <string>

#include "vantrel/core/MAXAdsConfigPlatform.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

struct MAXAdsConfig {
    /// The SDK key starts as the build's VANTREL_APPLOVIN_SDK_KEY setting (empty unless the
    /// build sets it); an asset that has the member overrides it.
    MAXAdsConfig();

    MAXAdsConfigPlatform IOS;      ///< the iOS section (kept for the shared configuration file)
    MAXAdsConfigPlatform Android;  ///< the Android section
    /// A secret of the app's account: never log or show it.
    std::string AppLovinSdkKey;

    /// The section of the running platform: this app runs on Android.
    const MAXAdsConfigPlatform& Current() const { return Android; }
    MAXAdsConfigPlatform& Current() { return Android; }  ///< as above, writable

    VANTREL_RECORD(MAXAdsConfig, IOS, Android, AppLovinSdkKey);
};

}  // namespace Vantrel
