#pragma once
/// @class Vantrel::GDPRConsentMAXAdsPlugin
/// GDPRConsentMAXAdsPlugin: the platform half of the mediation consent module: shows the
/// mediation SDK's consent dialog and reports its outcome.

#include <functional>

#include "vantrel/core/PrivacyStatus.h"

namespace Vantrel {

class GDPRConsentMAXAdsPlugin {
public:
    virtual ~GDPRConsentMAXAdsPlugin() = default;

    /// Main thread. Shows the dialog; onComplete (when present) hears the outcome on the
    /// main thread.
    virtual void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) = 0;
};

}  // namespace Vantrel
