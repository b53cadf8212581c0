#pragma once
// An SDK start of our own for tests: Initialize only records that the SDK was asked to
// start; the test then makes the "SDK" report from a thread of its own, as the real SDK
// does from one of its threads.

#include <atomic>

#include "vantrel/mediation/MAXAdsInitializerPlugin.h"
#include "tests/ads/SdkThread.h"

namespace Vantrel::Testing {

class TestInitializerPlugin final : public MAXAdsInitializerPlugin {
public:
    void Initialize() override { starts.fetch_add(1); }

    // Reports the end of initialisation on the SDK thread and waits until it has.
    void ReportFrom(SdkThread& sdk, EEAStatus status) {
        sdk.Post([this, status] { OnInitialized(status); });
        sdk.Flush();
    }

    std::atomic<int> starts{0};
};

}  // namespace Vantrel::Testing
