/*
 * Ties the consent decision to install attribution. Once consent is decided, each module first
 * gets the decision, then one shared function that runs a fixed list of conversion handlers. The
 * forward to analytics joins that list by being subscribed just before the list is copied.
 */
#include "vantrel/analytics/TrackingManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/privacy/GDPRConsentManager.h"

namespace Vantrel {

void TrackingManager::init() {
    MultiModuleManagerBase::init();
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) { onConsented(status); });
}

void TrackingManager::onConsented(bool status) {
    for (TrackingModule* module : Modules)
        module->SetPrivacyStatus(status);

    // Has to come before the snapshot below, or the modules would never call this forward.
    OnConversion.Subscribe([](const std::optional<std::string>& network) {
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->SetInstallSource(network);
    });

    // The handlers of this moment: later subscriptions and removals do not change what the
    // modules deliver to.
    auto handlers = std::make_shared<
        const std::vector<Engine::Event<const std::optional<std::string>&>::Handler>>(
        OnConversion.Snapshot());
    // Copies of this function share one list through the pointer, which keeps the list alive.
    const TrackingModule::ConversionHandler onConversion =
        [handlers](const std::optional<std::string>& network) {
            for (const auto& handler : *handlers)
                handler(network);
        };
    for (TrackingModule* module : Modules)
        module->SetOnConversion(onConversion);
}

}  // namespace Vantrel
