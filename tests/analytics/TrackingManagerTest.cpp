/*
 * Checks the path of an attribution result: from the tracking module to the handlers subscribed on
 * the manager, and from there to analytics as the install source. A test initialises the managers,
 * subscribes, gives the consent decision and then reports a network through the scripted module.
 * The order matters, because the module gets its conversion handler at the decision, and a report
 * before that goes nowhere. Both recording modules write to the same journal, which shows the
 * order across the two managers.
 */
#include "vantrel/analytics/TrackingManager.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/analytics/DummyTrackingModule.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "tests/analytics/RecordingAnalyticsModule.h"
#include "tests/common/RuntimeFixture.h"
#include "tests/privacy/ConsentScript.h"

namespace Vantrel {
namespace {

using Testing::AnalyticsJournal;
using Testing::ConsentScript;
using Lines = std::vector<std::string>;

// An attribution back end the test reports conversions through, as the SDK would.
class ScriptedTrackingModule final : public TrackingModule {
public:
    // The most recently constructed module, so tests can reach the one the manager created. It
    // does not own the module and is not reset, so it may be used only after the test's own
    // Initialize call and while that module lives.
    static inline ScriptedTrackingModule* last = nullptr;
    ScriptedTrackingModule() { last = this; }

    void OnInitialize() override { AnalyticsJournal::Get().Add("T.OnInitialize()"); }
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool status) override {
        AnalyticsJournal::Get().Add(std::string("T.SetPrivacyStatus(") +
                                    (status ? "true" : "false") + ")");
    }
    // Journals the hand-over itself, which shows that it follows SetPrivacyStatus.
    void SetOnConversion(ConversionHandler handler) override {
        AnalyticsJournal::Get().Add("T.SetOnConversion");
        onConversion = std::move(handler);
    }
    // Runs the handler on the calling thread and passes an absent network on unchanged. Before the
    // decision there is no handler and the report is dropped.
    void Report(const std::optional<std::string>& network) {
        if (onConversion)
            onConversion(network);
    }

private:
    ConversionHandler onConversion;
};

class TrackingManagerTest : public Testing::RuntimeFixture {
protected:
    // The configuration and the scripted consent module are put in place before the consent
    // manager starts. The stored install version stands for an earlier run; the expected journals
    // hold no install properties.
    void SetUp() override {
        Testing::RuntimeFixture::SetUp();
        Testing::WriteAppConfig(Rt().Options().assetRoot, true);
        Testing::ScriptedConsentModule::Register();
        GDPRConsentManager::Initialize();
        Rt().Store().SetString(AnalyticsManager::InstallVersionKey, "1.0");
    }

    // Consent(true) answers "outside the EEA" and needs no dialog. Consent(false) answers "in the
    // EEA" and then refuses in the dialog, so the EEA answer has to come first.
    static void Consent(bool allowed) {
        ConsentScript& script = ConsentScript::Get();
        script.AnswerEEA(allowed ? EEAStatus::OutsideEEA : EEAStatus::InEEA);
        if (!allowed)
            script.AnswerDialog(PrivacyStatus::Rejected);
    }
};

TEST_F(TrackingManagerTest, ARefusalStillRegistersTheListenerAndConversionsSetTheInstallSource) {
    // Initialize is called on the base template because the test chooses the module type itself.
    MultiModuleManagerBase<AnalyticsManager,
                           AnalyticsModule>::Initialize<Testing::RecordingAnalyticsModule>();
    TrackingManager* tracking =
        MultiModuleManagerBase<TrackingManager,
                               TrackingModule>::Initialize<ScriptedTrackingModule>();
    Lines heard;  // main thread only in this test
    tracking->OnConversion.Subscribe([&](const std::optional<std::string>& n) {
        heard.push_back("early " + n.value_or("null"));
        AnalyticsJournal::Get().Add("handler " + n.value_or("null"));
    });
    const auto unsubscribedLater =
        tracking->OnConversion.Subscribe([&](const std::optional<std::string>& n) {
            heard.push_back("second " + n.value_or("null"));
        });
    // Before the decision each module is initialised and nothing more.
    EXPECT_EQ(AnalyticsJournal::Get().Lines(), (Lines{"A.OnInitialize()", "T.OnInitialize()"}));

    Consent(false);
    // Subscribed after the module received its copy of the handlers, so "late" does not show up in
    // what was heard.
    tracking->OnConversion.Subscribe([&](const std::optional<std::string>& n) {
        heard.push_back("late " + n.value_or("null"));
    });
    tracking->OnConversion.Unsubscribe(unsubscribedLater);  // it was in the copy
    ScriptedTrackingModule::last->Report("Google Ads");

    EXPECT_EQ(heard, (Lines{"early Google Ads", "second Google Ads"}));
    // The analytics gate opened in the same decision (it registered first), so the install
    // source goes straight out, after the handlers subscribed before the decision.
    EXPECT_EQ(AnalyticsJournal::Get().Lines(),
              (Lines{"A.OnInitialize()", "T.OnInitialize()", "A.SetPrivacyStatus(false)",
                     "T.SetPrivacyStatus(false)", "T.SetOnConversion", "handler Google Ads",
                     "A.SetInstallSource(Google Ads)"}));
}

TEST_F(TrackingManagerTest, ANullNetworkNameClearsTheInstallSourceInsteadOfSettingEmptyText) {
    MultiModuleManagerBase<AnalyticsManager,
                           AnalyticsModule>::Initialize<Testing::RecordingAnalyticsModule>();
    TrackingManager* tracking =
        MultiModuleManagerBase<TrackingManager,
                               TrackingModule>::Initialize<ScriptedTrackingModule>();
    Lines heard;
    // The brackets keep an empty name, "[]", apart from an absent one, "none".
    tracking->OnConversion.Subscribe(
        [&](const std::optional<std::string>& n) { heard.push_back(n ? "[" + *n + "]" : "none"); });
    Consent(true);
    // Drops the start-up and consent lines; the list below then holds the three reports alone.
    AnalyticsJournal::Get().Clear();
    ScriptedTrackingModule::last->Report("Organic");
    ScriptedTrackingModule::last->Report(std::nullopt);
    ScriptedTrackingModule::last->Report("");
    EXPECT_EQ(heard, (Lines{"[Organic]", "none", "[]"}));
    EXPECT_EQ(
        AnalyticsJournal::Get().Lines(),
        (Lines{"A.SetInstallSource(Organic)", "A.SetInstallSource(null)", "A.SetInstallSource()"}));
}

TEST_F(TrackingManagerTest, ConversionsRunOnTheThreadThatReportsThem) {
    MultiModuleManagerBase<AnalyticsManager,
                           AnalyticsModule>::Initialize<Testing::RecordingAnalyticsModule>();
    TrackingManager* tracking =
        MultiModuleManagerBase<TrackingManager,
                               TrackingModule>::Initialize<ScriptedTrackingModule>();
    std::mutex mutex;
    std::vector<std::thread::id> ranOn;
    // Subscribed before the decision so that it is among the handlers the module is given.
    tracking->OnConversion.Subscribe([&](const std::optional<std::string>&) {
        std::lock_guard lock(mutex);
        ranOn.push_back(std::this_thread::get_id());
    });
    Consent(true);
    AnalyticsJournal::Get().Clear();

    std::thread sdk([] { ScriptedTrackingModule::last->Report("Unity Ads"); });
    // Read before the join, since a joined thread no longer has its id.
    const std::thread::id sdkId = sdk.get_id();
    // Subscribing from the main thread meanwhile is safe, and changes nothing delivered.
    for (int i = 0; i < 100; ++i)
        tracking->OnConversion.Unsubscribe(
            tracking->OnConversion.Subscribe([](const std::optional<std::string>&) {}));
    // After the join the reporting thread has finished, so ranOn can be read without the lock.
    sdk.join();
    // Exactly one entry with the other thread's id: the conversion was neither moved to the main
    // thread nor delivered twice.
    EXPECT_EQ(ranOn, std::vector<std::thread::id>{sdkId});
    EXPECT_EQ(AnalyticsJournal::Get().Lines(), (Lines{"A.SetInstallSource(Unity Ads)"}));
}

// With no analytics manager running, the forward has nowhere to send the install source; the
// report must still reach the handler and must not fail.
TEST_F(TrackingManagerTest, WithoutAnalyticsAConversionOnlyReachesTheHandlers) {
    TrackingManager* tracking =
        MultiModuleManagerBase<TrackingManager,
                               TrackingModule>::Initialize<ScriptedTrackingModule>();
    Lines heard;
    tracking->OnConversion.Subscribe(
        [&](const std::optional<std::string>& n) { heard.push_back(n.value_or("null")); });
    Consent(true);
    ScriptedTrackingModule::last->Report("Organic");
    EXPECT_EQ(heard, Lines{"Organic"});
}

TEST_F(TrackingManagerTest, WithThePlaceholderModuleTheForwardIsSubscribedAtTheDecision) {
    TrackingManager* tracking =
        MultiModuleManagerBase<TrackingManager, TrackingModule>::Initialize<DummyTrackingModule>();
    // Nobody has subscribed yet, so the single entry counted after the decision is the manager's
    // own forward.
    EXPECT_EQ(tracking->OnConversion.Count(), 0u);
    Consent(true);
    EXPECT_EQ(tracking->OnConversion.Count(), 1u);
}

}  // namespace
}  // namespace Vantrel
