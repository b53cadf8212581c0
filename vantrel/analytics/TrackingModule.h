#pragma once
/// @class Vantrel::TrackingModule
/// TrackingModule: one install-attribution back end of TrackingManager.
///
/// Threads: every member is called on the main thread (OnInitialize when TrackingManager
/// initialises, SetPrivacyStatus and SetOnConversion at the consent decision); conversions
/// come on the attribution SDK's thread.

#include <functional>
#include <optional>
#include <string>

#include "vantrel/core/GDPRPrivacyModule.h"
#include "vantrel/core/ManagerModule.h"

namespace Vantrel {

class TrackingModule : public ManagerModule, public GDPRPrivacyModule {
public:
    /// Called with the attribution network's name when the attribution is known or changes;
    /// nothing when the service reports no name (a null one).
    using ConversionHandler = std::function<void(const std::optional<std::string>& network)>;

    /// Installs the handler the module calls on each conversion. Called by TrackingManager on the
    /// main thread once the consent decision is known; the handler runs on the attribution SDK's
    /// thread.
    virtual void SetOnConversion(ConversionHandler onConversion) = 0;
};

}  // namespace Vantrel
