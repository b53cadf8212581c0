/*
 * Lets tests compare the exact sequence of calls that analytics modules receive. The recording
 * module formats each call, puts its tag in front and hands the line to the journal, where lines
 * stay until Clear(). A derived module changes the tag alone, so its lines can be told apart from
 * the base's. The journal locks around each access, so calls may arrive on several threads.
 */
#pragma once
// Analytics modules for tests: each writes every call it receives, as text, to one
// process-wide journal shared by all of them (so the order across modules shows).

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/analytics/AnalyticsModule.h"
#include "vantrel/analytics/FirebaseAnalyticsModule.h"

namespace Vantrel::Testing {

class AnalyticsJournal {
public:
    // Allocated once and not deleted, so the reference stays valid even while static objects are
    // being destroyed. Initialisation of the local static is thread-safe.
    static AnalyticsJournal& Get() {
        static auto* j = new AnalyticsJournal();
        return *j;
    }
    void Add(std::string line) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }
    // Returns a copy made under the lock; the caller can compare it while other threads go on
    // adding.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    // Called after set-up, it leaves just the lines of the step under test.
    void Clear() {
        std::lock_guard lock(mutex);
        lines.clear();
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Journals "<tag>.<Operation>(<arguments>)".
class RecordingAnalyticsModule : public AnalyticsModule {
public:
    void OnInitialize() override { note("OnInitialize()"); }
    // Pause, resume and quit leave no line, so expected lists do not mention them.
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool status) override {
        note("SetPrivacyStatus(" + std::string(status ? "true" : "false") + ")");
    }
    void LogEvent(const std::string& name) override { note("LogEvent(" + name + ")"); }
    // Each parameter brings its own leading comma: "LogEvent(shop, n=3)". With an empty list the
    // line equals that of the overload without parameters.
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override {
        std::string text;
        for (const AnalyticsParameter& p : parameters)
            text += ", " + p.ToString();
        note("LogEvent(" + name + text + ")");
    }
    void LogStartLevel(const std::string& level) override { note("LogStartLevel(" + level + ")"); }
    void LogAchieveLevel(const std::string& level, double time) override {
        note("LogAchieveLevel(" + level + ", " + fmtTime(time) + ")");
    }
    void LogAdImpression(AdType adType) override {
        note("LogAdImpression(" + AdTypeName(adType) + ")");
    }
    void LogAdClick(AdType adType) override { note("LogAdClick(" + AdTypeName(adType) + ")"); }
    void LogPurchase(const IAPMetadata& m) override {
        note("LogPurchase(" + m.ProductId + ", " + m.LocalizedPrice.ToString() + " " +
             m.CurrencyCode + ")");
    }
    void SetUserProperty(const std::string& name, const std::string& property) override {
        note("SetUserProperty(" + name + ", " + property + ")");
    }
    void SetUserId(const std::string& userId) override { note("SetUserId(" + userId + ")"); }
    // An absent source gives "null", an empty one gives "SetInstallSource()".
    void SetInstallSource(const std::optional<std::string>& installSource) override {
        note("SetInstallSource(" + installSource.value_or("null") + ")");
    }

    // The seconds as the journal shows them: three decimals.
    static std::string fmtTime(double seconds) {
        char buffer[32];
        // 12.5 gives "12.500". Text longer than 31 characters is cut to fit, not written past the
        // buffer.
        std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
        return buffer;
    }

protected:
    virtual const char* tag() const { return "A"; }

private:
    void note(const std::string& call) {
        AnalyticsJournal::Get().Add(std::string(tag()) + "." + call);
    }
};

// Lets a test run two recording modules side by side.
class OtherRecordingModule final : public RecordingAnalyticsModule {
protected:
    const char* tag() const override { return "B"; }
};

}  // namespace Vantrel::Testing
