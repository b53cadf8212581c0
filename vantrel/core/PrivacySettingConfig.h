#pragma once
/// @struct Vantrel::PrivacySettingConfig
/// PrivacySettingConfig: how the app asks for consent.

#include <string>

#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

struct PrivacySettingConfig {
    /// false: consent is not asked and counts as granted.
    bool GDPREnabled = true;
    /// Full class name of the consent module the consent manager makes by name.
    std::string GDPRConsentModuleClass = "Vantrel.GDPRConsentMAXAdsModule";

    VANTREL_RECORD(PrivacySettingConfig, GDPREnabled, GDPRConsentModuleClass);
};

}  // namespace Vantrel
