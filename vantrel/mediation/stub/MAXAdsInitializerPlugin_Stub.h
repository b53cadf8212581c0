#pragma once
// MAXAdsInitializerPlugin_Stub: the SDK start on platforms without the SDK. It reports the
// end of initialisation at once, with no EEA status.

#include "vantrel/mediation/MAXAdsInitializerPlugin.h"

namespace Vantrel {

class MAXAdsInitializerPlugin_Stub final : public MAXAdsInitializerPlugin {
public:
    void Initialize() override;
};

}  // namespace Vantrel
