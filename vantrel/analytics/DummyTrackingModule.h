#pragma once
// DummyTrackingModule: the placeholder attribution back end; no conversion ever arrives.

#include "vantrel/analytics/TrackingModule.h"
#include "vantrel/core/NoOpModule.h"

namespace Vantrel {

class DummyTrackingModule final : public NoOpPrivacyModule<TrackingModule> {
public:
    void SetOnConversion(ConversionHandler) override {}
    void OnConversion() {}
};

}  // namespace Vantrel
