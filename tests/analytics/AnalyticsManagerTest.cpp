/*
 * Checks how calls on AnalyticsManager reach its modules: before the consent decision they wait in
 * a bounded queue, the decision tells the modules the privacy status and then empties the queue in
 * order, and later calls go straight out. Two recording modules write to one shared journal with
 * the prefixes "A." and "B.", and most checks compare it with an exact list. A test may mark the
 * app as installed, then starts the manager, makes its calls and answers the consent script; the
 * runtime's virtual clock supplies level times and the install hour. Parameter typing and hour
 * formatting are tested without a runtime.
 */
#include "vantrel/analytics/AnalyticsManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/analytics/RecordingAnalyticsModule.h"
#include "tests/common/RuntimeFixture.h"
#include "tests/privacy/ConsentScript.h"
#include "vantrel/analytics/AnalyticsDelivery.h"
#include "vantrel/analytics/AnalyticsParameter.h"
#include "vantrel/analytics/FirebaseAnalyticsModule.h"
#include "vantrel/engine/storage/SettingsStore.h"

namespace Vantrel {
namespace {

using Testing::AnalyticsJournal;
using Testing::ConsentScript;
using Testing::OtherRecordingModule;
using Testing::RecordingAnalyticsModule;
using Lines = std::vector<std::string>;

// 2025-07-14T17:45:00Z in 100-ns ticks since 0001-01-01.
constexpr std::int64_t kJuly14At1745 = 638881119000000000LL;

// The fixture prepares the runtime and consent but leaves the manager to Start, because a test may
// first have to call MarkInstalled.
class AnalyticsManagerTest : public Testing::RuntimeFixture {
protected:
    void SetUp() override {
        auto options = DefaultOptions();
        options.platform.applicationVersion = "2.3.1";
        // The fixed start makes the install hour predictable: 17:45 UTC on 14 July 2025 gives
        // 2025071417.
        options.virtualUtcStartTicks = kJuly14At1745;
        MakeRuntime(options);
        // Consent waits for the scripted module until a test decides.
        Testing::WriteAppConfig(Rt().Options().assetRoot, true);
        // Has to come before Initialize, so that the consent manager comes up with the scripted
        // module.
        Testing::ScriptedConsentModule::Register();
        GDPRConsentManager::Initialize();
    }

    // A launch after the first: the installed version is already recorded.
    void MarkInstalled() {
        // Call this before Start, which records the running version if it finds none. 1.0.0
        // differs from the running 2.3.1 on purpose: an overwritten value would be noticed.
        Rt().Store().SetString(AnalyticsManager::InstallVersionKey, "1.0.0");
        Rt().Store().Save();
    }

    AnalyticsManager& Start() {
        // The order of the template arguments is the order of delivery: each call reaches A, then
        // B, before the next call goes out.
        AnalyticsManager* m = MultiModuleManagerBase<AnalyticsManager, AnalyticsModule>::Initialize<
            RecordingAnalyticsModule, OtherRecordingModule>();
        // Drops what start-up may have written, so the expected lists begin with the consent
        // decision.
        AnalyticsJournal::Get().Clear();
        return *m;
    }

    static void Consent(bool allowed) {
        ConsentScript& script = ConsentScript::Get();
        // Outside the EEA this one answer decides; inside it the dialog must be answered as well.
        // Either way the queue is let out, and only the status passed to the modules differs.
        script.AnswerEEA(allowed ? EEAStatus::OutsideEEA : EEAStatus::InEEA);
        if (!allowed)
            script.AnswerDialog(PrivacyStatus::Rejected);
    }

    static Lines Journal() { return AnalyticsJournal::Get().Lines(); }
};

TEST(AnalyticsParameterTest, EveryIntegerTypeConvertsByItsWidth) {
    struct Case {
        AnalyticsParameter parameter;
        AnalyticsParameter::ValueType type;
        std::int64_t value;
    };
    // Signed or narrow types that fit 32 bits become Int, for instance uint16 65535. Unsigned int
    // becomes Long even for 7, since its upper half would not fit an Int. Plain long follows the
    // platform's width, hence the sizeof.
    const Case cases[] = {
        {AnalyticsParameter("n", 5), AnalyticsParameter::ValueType::Int, 5},
        {AnalyticsParameter("n", std::size_t{3}), AnalyticsParameter::ValueType::Long, 3},
        {AnalyticsParameter("n", 5LL), AnalyticsParameter::ValueType::Long, 5},
        {AnalyticsParameter("n", 5L),
         sizeof(long) == 4 ? AnalyticsParameter::ValueType::Int
                           : AnalyticsParameter::ValueType::Long,
         5},
        {AnalyticsParameter("n", 7u), AnalyticsParameter::ValueType::Long, 7},
        {AnalyticsParameter("n", std::int32_t{-2}), AnalyticsParameter::ValueType::Int, -2},
        {AnalyticsParameter("n", std::uint16_t{65535}), AnalyticsParameter::ValueType::Int, 65535},
        {AnalyticsParameter("n", std::int8_t{-8}), AnalyticsParameter::ValueType::Int, -8},
        {AnalyticsParameter("n", std::int64_t{1} << 40), AnalyticsParameter::ValueType::Long,
         std::int64_t{1} << 40},
        {AnalyticsParameter("n", std::uint64_t{1} << 62), AnalyticsParameter::ValueType::Long,
         std::int64_t{1} << 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter.ToString());
        // ASSERT, because the getter below is picked by the expected type and the wrong getter
        // throws.
        ASSERT_EQ(c.parameter.Type(), c.type);
        EXPECT_EQ(c.type == AnalyticsParameter::ValueType::Int ? c.parameter.IntValue()
                                                               : c.parameter.LongValue(),
                  c.value);
    }
    // The largest uint64 is above what a signed 64-bit value holds, so the constructor has to
    // refuse it and not wrap to -1. Catching by hand lets the test also check that the message
    // names the parameter.
    try {
        AnalyticsParameter("huge", std::numeric_limits<std::uint64_t>::max());
        ADD_FAILURE() << "accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"huge\""), std::string::npos) << e.what();
    }
}

TEST_F(AnalyticsManagerTest, OnlyTheNewest100CallsWaitForConsentAndArriveInOrder) {
    // Two install properties and 150 events make 152 calls for 100 places. The oldest 52 go: both
    // properties and e0 to e49. The expected list therefore starts at e50 and has no install
    // lines.
    AnalyticsManager& analytics = Start();  // first run: the install properties queue first
    for (int i = 0; i < 150; ++i)
        analytics.LogEvent(fmt::format("e{}", i));
    EXPECT_TRUE(Journal().empty());

    Consent(true);
    Lines expected{"A.SetPrivacyStatus(true)", "B.SetPrivacyStatus(true)"};
    // A queued call takes one place however many modules get it, so the 100 kept calls give 200
    // journal lines after the two status lines.
    for (int i = 50; i < 150; ++i) {
        expected.push_back(fmt::format("A.LogEvent(e{})", i));
        expected.push_back(fmt::format("B.LogEvent(e{})", i));
    }
    EXPECT_EQ(Journal(), expected);

    // The gate stays open: calls go straight out.
    AnalyticsJournal::Get().Clear();
    analytics.LogEvent("after");
    EXPECT_EQ(Journal(), (Lines{"A.LogEvent(after)", "B.LogEvent(after)"}));
}

TEST_F(AnalyticsManagerTest, ARefusalTellsTheModulesFirstAndStillDeliversEveryCall) {
    // Keeps the install properties out of the queue, so the exact list holds only the calls made
    // here.
    MarkInstalled();
    AnalyticsManager& analytics = Start();
    analytics.LogEvent(
        "menu", {AnalyticsParameter("slot", 2), AnalyticsParameter("big", std::int64_t{1} << 40)});
    analytics.LogAdImpression(AdType::Interstitial);
    analytics.LogAdClick(AdType::BannerView);
    IAPMetadata gems;
    gems.ProductId = "gems_100";
    gems.LocalizedPrice = Decimal::Parse("1.99");
    gems.CurrencyCode = "EUR";
    analytics.LogPurchase(gems);
    analytics.SetUserProperty("tier", "gold");
    analytics.SetUserId("user-7");
    analytics.SetInstallSource("Organic");

    Consent(false);
    // One entry for each call queued above, in the same order. 1 shifted left by 40 is
    // 1099511627776, and the L shows that it stayed a Long in the queue.
    const Lines each{"LogEvent(menu, slot=2, big=1099511627776L)",
                     "LogAdImpression(Interstitial)",
                     "LogAdClick(BannerView)",
                     "LogPurchase(gems_100, 1.99 EUR)",
                     "SetUserProperty(tier, gold)",
                     "SetUserId(user-7)",
                     "SetInstallSource(Organic)"};
    // The status comes first so that a module knows of the refusal before the first queued call
    // reaches it. The manager does not drop calls on a refusal.
    Lines expected{"A.SetPrivacyStatus(false)", "B.SetPrivacyStatus(false)"};
    for (const std::string& call : each) {
        expected.push_back("A." + call);
        expected.push_back("B." + call);
    }
    EXPECT_EQ(Journal(), expected);
}

// The debug view sees each call when it goes out to the modules (a queued one after the
// decision), with what it carried and which modules received it.
TEST_F(AnalyticsManagerTest, TheDebugViewShowsEveryCallAsDeliveredAndToWhichModules) {
    MarkInstalled();
    // The view keeps the last 3 deliveries. It exists before the manager starts, so it could have
    // caught a call going out too early.
    AnalyticsDebugView view(3, true);
    AnalyticsManager& analytics = Start();
    analytics.LogEvent("stage_clear", {AnalyticsParameter("stage", 3)});
    analytics.SetUserProperty("mode", "hard");
    EXPECT_TRUE(view.Lines().empty()) << "seen before the consent decision";
    Consent(true);
    const std::string modules =
        " -> Vantrel.Testing.RecordingAnalyticsModule, Vantrel.Testing.OtherRecordingModule";
    EXPECT_EQ(view.Lines(), (Lines{"event stage_clear {stage=3}" + modules,
                                   "user_property mode = \"hard\"" + modules}));
    analytics.LogEvent<OtherRecordingModule>("only_b");
    analytics.LogAdImpression(AdType::Interstitial);  // the fourth: the oldest goes
    // Four deliveries have been made by now: stage_clear, mode, only_b and ad_impression. With
    // room for 3, stage_clear is gone. The typed call names only the module that received it.
    EXPECT_EQ(view.Lines(), (Lines{"user_property mode = \"hard\"" + modules,
                                   "event only_b -> Vantrel.Testing.OtherRecordingModule",
                                   "ad_impression Interstitial" + modules}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "analytics: event only_b"));
    // Each delivery keeps its parts for a debug screen.
    const AnalyticsDelivery first = view.Deliveries().front();
    // The front is the oldest delivery still kept, the user property. Its value is the bare text;
    // the quotes belong to the printed line only.
    EXPECT_EQ(first.kind, AnalyticsDelivery::Kind::UserProperty);
    EXPECT_EQ(first.value, "hard");
}

TEST_F(AnalyticsManagerTest, TheFirstRunRecordsTheVersionAndQueuesTheInstallProperties) {
    Start();
    // Written and saved before consent is known.
    EXPECT_EQ(Rt().Store().GetString(AnalyticsManager::InstallVersionKey), "2.3.1");
    // Nothing pending means the version was already saved, so a launch that ends before the
    // decision still counts as the first run.
    EXPECT_EQ(Rt().Store().PendingChanges(), 0u);
    EXPECT_TRUE(Journal().empty());

    Consent(true);
    // The properties take the normal queue and so follow the status. The hour is cut, not rounded:
    // 17:45 gives 17.
    EXPECT_EQ(Journal(), (Lines{"A.SetPrivacyStatus(true)", "B.SetPrivacyStatus(true)",
                                "A.SetUserProperty(install_version, 2.3.1)",
                                "B.SetUserProperty(install_version, 2.3.1)",
                                "A.SetUserProperty(install_time, 2025071417)",
                                "B.SetUserProperty(install_time, 2025071417)"}));
}

TEST_F(AnalyticsManagerTest, ALaterLaunchSendsNoInstallProperties) {
    MarkInstalled();
    Start();
    Consent(true);
    EXPECT_EQ(Journal(), (Lines{"A.SetPrivacyStatus(true)", "B.SetPrivacyStatus(true)"}));
    // The key holds the version first installed; running 2.3.1 does not replace the 1.0.0 found
    // there.
    EXPECT_EQ(Rt().Store().GetString(AnalyticsManager::InstallVersionKey), "1.0.0");
}

// A typed call compares the exact class of each module. A dynamic_cast would also match derived
// classes and send "base only" to B as well.
TEST_F(AnalyticsManagerTest, TypedCallsReachOnlyModulesOfExactlyThatClass) {
    MarkInstalled();
    AnalyticsManager& analytics = Start();
    // Queued typed calls select their modules the same way when they run.
    analytics.LogEvent<OtherRecordingModule>("queued");
    Consent(true);
    // RecordingAnalyticsModule is the base class of the "B" module, which does not match.
    analytics.LogEvent<RecordingAnalyticsModule>("base only");
    analytics.LogEvent<OtherRecordingModule>("derived only", {AnalyticsParameter("n", 1.5)});
    analytics.SetUserProperty<RecordingAnalyticsModule>("p", "v");
    analytics.SetUserId<OtherRecordingModule>("u");
    // A class that is not in the list reaches nothing.
    analytics.LogEvent<FirebaseAnalyticsModule>("nobody");
    analytics.SetUserId<FirebaseAnalyticsModule>("nobody");
    // The privacy status goes to every module, while calls typed for a class that is not in the
    // list leave no line and raise no error.
    EXPECT_EQ(Journal(),
              (Lines{"A.SetPrivacyStatus(true)", "B.SetPrivacyStatus(true)", "B.LogEvent(queued)",
                     "A.LogEvent(base only)", "B.LogEvent(derived only, n=1.5)",
                     "A.SetUserProperty(p, v)", "B.SetUserId(u)"}));
}

TEST_F(AnalyticsManagerTest, OnlyTheLevelLastStartedIsTimedAndEndingAnyLevelStopsTheClock) {
    MarkInstalled();
    AnalyticsManager& analytics = Start();
    Consent(true);
    AnalyticsJournal::Get().Clear();

    analytics.LogStartLevel("A");
    Tick(1, 2.0);
    // Ending B reports 0.000 although 2 seconds have passed, because those belong to A. It also
    // stops the clock, so A's own end right after it reports 0.000 too.
    analytics.LogAchieveLevel("B");  // not the level being timed
    analytics.LogAchieveLevel("A");  // the clock was cleared by the end of B
    EXPECT_EQ(analytics.CurrentLevel(), "");
    EXPECT_EQ(analytics.StartTime(), 0);

    analytics.LogStartLevel("A");
    Tick(1, 1.0);
    // The second start throws away the 1.0 second already run, so the end reports 2.500 and not
    // 3.500.
    analytics.LogStartLevel("A");  // restarts the clock
    Tick(1, 2.5);
    analytics.LogAchieveLevel("A");
    // An idle clock also has an empty current level, so comparing names is not enough: the manager
    // must know whether a level is being timed. Only after LogStartLevel("") does the empty name
    // get a time, 0.250.
    analytics.LogAchieveLevel("");  // no level is timed, even one with an empty name

    analytics.LogStartLevel("");
    Tick(1, 0.25);
    analytics.LogAchieveLevel("");
    analytics.LogStartLevel("a");
    analytics.LogAchieveLevel("A");  // names compare case-sensitively

    const Lines expected{
        "LogStartLevel(A)",         "LogAchieveLevel(B, 0.000)", "LogAchieveLevel(A, 0.000)",
        "LogStartLevel(A)",         "LogStartLevel(A)",          "LogAchieveLevel(A, 2.500)",
        "LogAchieveLevel(, 0.000)", "LogStartLevel()",           "LogAchieveLevel(, 0.250)",
        "LogStartLevel(a)",         "LogAchieveLevel(A, 0.000)"};
    // Both modules receive the same calls, so one module's lines are enough; substr(2) cuts off
    // the "A." prefix.
    Lines onlyA;
    for (const std::string& line : Journal()) {
        if (line.starts_with("A."))
            onlyA.push_back(line.substr(2));
    }
    EXPECT_EQ(onlyA, expected);
}

// The time is worked out when the level ends, not on delivery: 3.000 is reported although 8
// seconds have passed since the start when consent comes.
TEST_F(AnalyticsManagerTest, AQueuedLevelEndKeepsTheTimeOfTheCall) {
    MarkInstalled();
    AnalyticsManager& analytics = Start();
    analytics.LogStartLevel("1-1");
    Tick(1, 3.0);
    analytics.LogAchieveLevel("1-1");
    Tick(1, 5.0);
    Consent(true);
    EXPECT_EQ(Journal(), (Lines{"A.SetPrivacyStatus(true)", "B.SetPrivacyStatus(true)",
                                "A.LogStartLevel(1-1)", "B.LogStartLevel(1-1)",
                                "A.LogAchieveLevel(1-1, 3.000)", "B.LogAchieveLevel(1-1, 3.000)"}));
}

// A module whose handling of the event "spawn" makes a call from another thread.
class SpawningModule final : public RecordingAnalyticsModule {
public:
    // Static so that the test can reach it without the module object. It must be joined:
    // destroying a std::thread that is still joinable ends the program.
    static inline std::thread other;
    void LogEvent(const std::string& name) override {
        RecordingAnalyticsModule::LogEvent(name);
        if (name != "spawn")
            return;
        // Started from inside the delivery of "spawn", while "queued after" still waits. This call
        // has to line up behind it.
        other = std::thread([] { AnalyticsManager::Instance()->LogEvent("from another thread"); });
        // Were the gate open before the queue is through, the other call would overtake.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};

TEST_F(AnalyticsManagerTest, ACallFromAnotherThreadDuringDeliveryGoesOutAfterTheQueue) {
    MarkInstalled();
    AnalyticsManager* analytics =
        MultiModuleManagerBase<AnalyticsManager, AnalyticsModule>::Initialize<SpawningModule>();
    AnalyticsJournal::Get().Clear();
    analytics->LogEvent("spawn");
    analytics->LogEvent("queued after");
    Consent(true);
    // Consent returns after the queue has been delivered, so the thread has been assigned by now.
    // Joining also makes sure its call is in the journal before the comparison.
    SpawningModule::other.join();
    EXPECT_EQ(Journal(), (Lines{"A.SetPrivacyStatus(true)", "A.LogEvent(spawn)",
                                "A.LogEvent(queued after)", "A.LogEvent(from another thread)"}));

    // Once open, calls from many threads all arrive.
    AnalyticsJournal::Get().Clear();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([analytics] {
            for (int i = 0; i < 25; ++i)
                analytics->LogAdImpression(AdType::RewardBasedVideo);
        });
    }
    for (std::thread& t : threads)
        t.join();
    // Four threads with 25 calls each and a single module make 100 lines; a lost call would show
    // as a smaller number.
    EXPECT_EQ(Journal().size(), 100u);
}

TEST(FormatInstallHourTest, IsTheUtcHourAsTenDigits) {
    EXPECT_EQ(FormatInstallHour(639028224000000000LL), "2026010100");
    EXPECT_EQ(FormatInstallHour(kJuly14At1745), "2025071417");
    // One tick before midnight at the turn of the millennium.
    EXPECT_EQ(FormatInstallHour(630822815999999999LL), "1999123123");
    // Tick 0 is the first hour of year 1, which shows that the year is padded to four digits.
    EXPECT_EQ(FormatInstallHour(0), "0001010100");
}

TEST(AnalyticsParameterTest, EachConstructorSetsTheMatchingType) {
    using VT = AnalyticsParameter::ValueType;
    const AnalyticsParameter i("i", 7);
    const AnalyticsParameter l("l", std::int64_t{7});
    const AnalyticsParameter d("d", 7.0);
    const AnalyticsParameter s("s", std::string("7"));
    const AnalyticsParameter literal("t", "seven");
    EXPECT_EQ(i.Type(), VT::Int);
    EXPECT_EQ(l.Type(), VT::Long);
    EXPECT_EQ(d.Type(), VT::Double);
    EXPECT_EQ(s.Type(), VT::String);
    EXPECT_EQ(literal.Type(), VT::String);
    // Pins the number behind the name as well, so reordering the enum is noticed.
    EXPECT_EQ(static_cast<int>(VT::String), 3);
    EXPECT_EQ(i.IntValue(), 7);
    EXPECT_EQ(l.LongValue(), 7);
    EXPECT_EQ(literal.StringValue(), "seven");
    // Int and Long are separate alternatives and the getters do not widen: asking an Int for its
    // long value throws, even for 7. Callers must look at Type first.
    EXPECT_THROW((void)i.LongValue(), std::bad_variant_access);
    EXPECT_NE(i, l);  // the same number as another kind is another parameter
}

}  // namespace
}  // namespace Vantrel
