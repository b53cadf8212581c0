#pragma once
/// @class Vantrel::DummyTrackingModule
/// DummyTrackingModule: the placeholder attribution back end; no conversion ever arrives.

#include "vantrel/analytics/TrackingModule.h"
#include "vantrel/core/NoOpModule.h"

namespace Vantrel {

class DummyTrackingModule final : public NoOpPrivacyModule<TrackingModule> {
public:
    void SetOnConversion(ConversionHandler) override {}
    /// Does nothing: the placeholder never reports a conversion.
    void OnConversion() {}
};

}  // namespace Vantrel
