#pragma once
// GDPRConsentMAXAdsPlugin_Stub: where there is no SDK there is no dialog: the outcome is
// PrivacyStatus::None, at once.

#include "vantrel/privacy/mediation/GDPRConsentMAXAdsPlugin.h"

namespace Vantrel {

class GDPRConsentMAXAdsPlugin_Stub final : public GDPRConsentMAXAdsPlugin {
public:
    void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) override {
        if (onComplete)
            onComplete(PrivacyStatus::None);
    }
};

}  // namespace Vantrel
