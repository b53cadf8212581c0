/*
 * Registers a consent callback that runs the base init and then hands Module the status.
 */
#include "device/facades/NotificationManager.h"

#include "privacy/GDPRConsentManager.h"

namespace Vantrel {

void NotificationManager::init() {
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) {
        ModuleManagerBase::init();
        Module->SetPrivacyStatus(status);
    });
}

}  // namespace Vantrel
