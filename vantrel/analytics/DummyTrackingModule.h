#pragma once
/// @class Vantrel::DummyTrackingModule
/// DummyTrackingModule: the placeholder attribution back end; no conversion ever arrives.

#include "vantrel/analytics/TrackingModule.h"

namespace Vantrel {

class DummyTrackingModule final : public TrackingModule {
public:
    void OnInitialize() override {}
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool) override {}
    void SetOnConversion(ConversionHandler) override {}
    /// Does nothing: the placeholder never reports a conversion.
    void OnConversion() {}
};

}  // namespace Vantrel
