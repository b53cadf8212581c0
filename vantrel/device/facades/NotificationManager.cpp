/*
 * Ties the notification module's start to the consent callback.
 */
#include "vantrel/device/facades/NotificationManager.h"

#include "vantrel/privacy/GDPRConsentManager.h"

namespace Vantrel {

void NotificationManager::init() {
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) {
        // Runs for either status, and before the module hears it.
        ModuleManagerBase::init();
        Module->SetPrivacyStatus(status);
    });
}

}  // namespace Vantrel
