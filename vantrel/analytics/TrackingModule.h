#pragma once
/// @class Vantrel::TrackingModule
/// TrackingModule: one install-attribution back end of TrackingManager.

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

    virtual void SetOnConversion(ConversionHandler onConversion) = 0;
};

}  // namespace Vantrel
