#pragma once
/// @class Vantrel::AdjustPlugin
/// AdjustPlugin: the platform side of AdjustModule.

#include "vantrel/analytics/TrackingModule.h"

namespace Vantrel {

class AdjustPlugin {
public:
    virtual ~AdjustPlugin() = default;

    virtual void OnInitialize() = 0;
    virtual void SetOnConversion(TrackingModule::ConversionHandler onConversion) = 0;
    virtual void SetPrivacyStatus(bool status) = 0;
};

}  // namespace Vantrel
