#pragma once
/// @class Vantrel::AppConfig
/// AppConfig: the app's build-time settings (advertising, attribution, consent, ad manager),
/// the data asset "AppConfig", loaded on first use and kept while the engine keeps it.

#include <string>

#include "vantrel/core/AdManagerConfig.h"
#include "vantrel/core/AdjustConfig.h"
#include "vantrel/core/MAXAdsConfig.h"
#include "vantrel/core/PrivacySettingConfig.h"
#include "vantrel/engine/storage/DataAssets.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

class AppConfig {
public:
    /// The loaded asset, loading it on first use and again after the engine unloaded it;
    /// nullptr when the app has no such asset (tried again on the next call). Needs a Runtime.
    static AppConfig* Instance();

    AdjustConfig Adjust;  ///< install attribution
    MAXAdsConfig MAXAds;  ///< the mediation SDK and its ad units
    /// The app's id in Apple's app store (the editor's "iTunesConnect Apple Id").
    std::string IOSAppID;
    PrivacySettingConfig PrivacySetting;  ///< consent handling
    AdManagerConfig AdManager;            ///< the ad manager's interval and audio rules

    VANTREL_RECORD(AppConfig, Adjust, MAXAds, IOSAppID, PrivacySetting, AdManager);

private:
    static Engine::AssetSlot<AppConfig>& _instance();
};

}  // namespace Vantrel
