#pragma once
// AnalyticsProbe: the analytics manager made with a module of our own that records the ad
// impressions and clicks it receives, and on which thread. Make it before
// consent is decided, as start-up does.

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/analytics/AnalyticsModule.h"

namespace Vantrel::Testing {

class AdAnalyticsRecorder final : public AnalyticsModule {
public:
    void OnInitialize() override {}
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool) override {}
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
    void LogStartLevel(const std::string&) override {}
    void LogAchieveLevel(const std::string&, double) override {}
    void LogAdImpression(AdType adType) override { add("impression", adType); }
    void LogAdClick(AdType adType) override { add("click", adType); }
    void LogPurchase(const IAPMetadata&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetInstallSource(const std::optional<std::string>&) override {}

    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex);
        return calls;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        calls.clear();
    }

private:
    // "impression 1 @sdk": the call, the kind, and whether it came on the main thread (the
    // one that made the module) or another.
    void add(const char* what, AdType type) {
        const char* where = std::this_thread::get_id() == mainThread ? " @main" : " @sdk";
        std::lock_guard lock(mutex);
        calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(type)) + where);
    }
    const std::thread::id mainThread = std::this_thread::get_id();
    mutable std::mutex mutex;
    std::vector<std::string> calls;
};

class AnalyticsProbe {
public:
    AnalyticsProbe()
        : recorder(AnalyticsManager::Initialize<AdAnalyticsRecorder>()
                       ->GetModule<AdAnalyticsRecorder>()) {}

    std::vector<std::string> Calls() const { return recorder->Calls(); }
    std::string Last() const {
        const auto calls = recorder->Calls();
        return calls.empty() ? std::string("nothing") : calls.back();
    }
    void Clear() { recorder->Clear(); }

private:
    AdAnalyticsRecorder* recorder;
};

}  // namespace Vantrel::Testing
