#pragma once
// AdjustPlugin_Stub: Adjust where there is no Java bridge; nothing is registered and no
// conversion arrives.

#include "vantrel/analytics/AdjustPlugin.h"

namespace Vantrel {

class AdjustPlugin_Stub final : public AdjustPlugin {
public:
    void OnInitialize() override {}
    void SetOnConversion(TrackingModule::ConversionHandler) override {}
    void SetPrivacyStatus(bool) override {}
};

}  // namespace Vantrel
