#pragma once
/// @class Vantrel::AdjustPlugin
/// AdjustPlugin: the platform side of AdjustModule.

#include "vantrel/analytics/TrackingModule.h"

namespace Vantrel {

class AdjustPlugin {
public:
    virtual ~AdjustPlugin() = default;

    /// Starts the SDK with the configured app token; main thread.
    virtual void OnInitialize() = 0;
    /// Installs the handler the SDK's attribution callback calls, on the SDK's thread.
    virtual void SetOnConversion(TrackingModule::ConversionHandler onConversion) = 0;
    /// Passes the consent decision to the SDK; main thread.
    virtual void SetPrivacyStatus(bool status) = 0;
};

}  // namespace Vantrel
