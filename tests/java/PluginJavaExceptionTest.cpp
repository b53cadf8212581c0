// Every Android plugin call of the kit with the SDK throwing. Each row is one call of a plugin;
// a clean run of it lists, from the device's journal, every Java call it makes into the
// doubles, and then each of those calls in turn throws (Journal.throwOn). A call made from the
// game's thread surfaces as a JavaException at the plugin call; a call made inside a listener
// on an SDK thread is logged there. Either way nothing crashes, no Java exception is left
// pending (the next call works, and -Xcheck:jni stays silent: the fixture checks both the
// JNI warnings and the exceptions of the device's threads).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analytics/AdjustPlugin_Android.h"
#include "analytics/FirebaseAnalyticsPlugin_Android.h"
#include "device/NativeUtilsPlugin_Android.h"
#include "engine/java/Java.h"
#include "tests/java/JvmFixture.h"

namespace Vantrel {
namespace PluginCallTable {

struct Plugins {
    FirebaseAnalyticsPlugin_Android firebase;
    AdjustPlugin_Android adjust;
    NativeUtilsPlugin_Android native;
};

struct PluginCall {
    const char* name;
    std::function<void(Plugins&)> prepare;  // not faulted
    std::function<void(Plugins&, Testing::Android::SimulatedDevice&)> call;
};

void PrintTo(const PluginCall& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace PluginCallTable

namespace {

using PluginCallTable::PluginCall;
using PluginCallTable::Plugins;

using Engine::LogLevel;
using Engine::Java::JavaException;
using Engine::Java::JavaObject;

constexpr const char* kJournal = "com.vantrel.testing.android.Journal";
constexpr const char* kInjected = "com.vantrel.testing.android.InjectedFault";

void Nothing(Plugins&) {}
void InitializeFirebase(Plugins& p) {
    p.firebase.OnInitialize();
}

template <class F>
std::function<void(Plugins&, Testing::Android::SimulatedDevice&)> Direct(F f) {
    return [f](Plugins& p, Testing::Android::SimulatedDevice&) { f(p); };
}

const PluginCall kCalls[] = {
    // Firebase
    {"FirebaseOnInitialize", Nothing, Direct([](Plugins& p) { p.firebase.OnInitialize(); })},
    {"FirebaseLogEvent", InitializeFirebase,
     Direct([](Plugins& p) { p.firebase.LogEvent("tutorial_done"); })},
    {"FirebaseLogEventWithParameters", InitializeFirebase, Direct([](Plugins& p) {
         p.firebase.LogEvent("mixed",
                             {AnalyticsParameter("i", 7), AnalyticsParameter("l", std::int64_t{5}),
                              AnalyticsParameter("d", 0.25), AnalyticsParameter("s", "x")});
     })},
    {"FirebaseSetUserProperty", InitializeFirebase,
     Direct([](Plugins& p) { p.firebase.SetUserProperty("tier", "gold"); })},
    {"FirebaseSetUserId", InitializeFirebase,
     Direct([](Plugins& p) { p.firebase.SetUserId("u-1"); })},
    {"FirebaseSetInstallSource", InitializeFirebase,
     Direct([](Plugins& p) { p.firebase.SetInstallSource("Organic"); })},
    {"FirebaseSetPrivacyStatus", InitializeFirebase,
     Direct([](Plugins& p) { p.firebase.SetPrivacyStatus(false); })},
    // Adjust
    {"AdjustSetOnConversion", Nothing,
     Direct([](Plugins& p) { p.adjust.SetOnConversion([](const std::string&) {}); })},
    {"AdjustSetPrivacyStatus", Nothing,
     Direct([](Plugins& p) { p.adjust.SetPrivacyStatus(true); })},
    // A conversion heard on Adjust's thread goes to Firebase there, as the kit wires it.
    {"AdjustConversionToFirebase",
     [](Plugins& p) {
         p.firebase.OnInitialize();
         p.adjust.SetOnConversion(
             [&p](const std::string& network) { p.firebase.SetInstallSource(network); });
     },
     [](Plugins&, Testing::Android::SimulatedDevice& device) {
         JavaObject::CallStatic("com.vantrel.adjust.AdjustActivity", "reportAttribution",
                                "Google Ads");
         device.AwaitIdle();
     }},
    // The review dialog's answer goes to Firebase on the UI thread, as a game may send it.
    {"NativeReviewDialogAnswerToFirebase", InitializeFirebase,
     [](Plugins& p, Testing::Android::SimulatedDevice& device) {
         p.native.OpenReviewDialog("com.example", "Enjoying it?", "Rate us", "Rate", "Later",
                                   [&p](bool ok) { p.firebase.LogEvent(ok ? "rated" : "later"); });
         device.PressDialogButton(Testing::Android::kButtonNegative);
     }},
    // Native utilities
    {"NativeGetDataDirectory", Nothing, Direct([](Plugins& p) { p.native.GetDataDirectory(); })},
    {"NativeGetCacheDirectory", Nothing, Direct([](Plugins& p) { p.native.GetCacheDirectory(); })},
    {"NativeGetVersion", Nothing, Direct([](Plugins& p) { p.native.GetVersion(); })},
    {"NativeGetBuildNumber", Nothing, Direct([](Plugins& p) { p.native.GetBuildNumber(); })},
    {"NativeGetWidth", Nothing, Direct([](Plugins& p) { p.native.GetWidth(); })},
    {"NativeGetHeight", Nothing, Direct([](Plugins& p) { p.native.GetHeight(); })},
    {"NativeGetScale", Nothing, Direct([](Plugins& p) { p.native.GetScale(); })},
    {"NativeOpenReviewDialog", Nothing, Direct([](Plugins& p) {
         p.native.OpenReviewDialog("com.example", "Enjoying it?", "Rate us", "Rate", "Later",
                                   [](bool) {});
     })},
    {"NativeAlert", Nothing, Direct([](Plugins& p) { p.native.Alert("Offline", "Check"); })},
    {"NativeHapticImpactLight", Nothing,
     Direct([](Plugins& p) { p.native.HapticFeedback(FeedbackType::ImpactLight); })},
    {"NativeHapticNotificationError", Nothing,
     Direct([](Plugins& p) { p.native.HapticFeedback(FeedbackType::NotificationError); })},
    {"NativeHapticSelection", Nothing,
     Direct([](Plugins& p) { p.native.HapticFeedback(FeedbackType::Selection); })},
};

class PluginJavaExceptionTest : public Testing::JvmFixture,
                                public ::testing::WithParamInterface<PluginCall> {
protected:
    // "class.method" of every journaled call since the journal was cleared, with whether it
    // ran on this thread (rather than on a device thread, inside a listener).
    std::map<std::string, bool> JavaCalls() const {
        const std::string here =
            JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread")
                .Call<std::string>("getName");
        std::map<std::string, bool> calls;
        for (const auto& entry : device.Journal())
            calls.emplace(entry.className + "." + entry.method, entry.thread == here);
        return calls;
    }
};

TEST_P(PluginJavaExceptionTest, EachJavaCallThrowingIsReportedAndLeavesNothingPending) {
    const PluginCall& row = GetParam();
    Plugins plugins;
    row.prepare(plugins);
    device.ClearJournal();
    row.call(plugins, device);
    const std::map<std::string, bool> calls = JavaCalls();
    ASSERT_FALSE(calls.empty()) << row.name << " makes no Java call into the doubles";

    for (const auto& [javaCall, atTheCall] : calls) {
        SCOPED_TRACE(javaCall + " throws");
        log.Clear();
        JavaObject::CallStatic(kJournal, "throwOn", javaCall);
        bool thrown = false;
        try {
            row.call(plugins, device);
        } catch (const JavaException& e) {
            thrown = true;
            EXPECT_EQ(e.JavaClassName(), kInjected);
            EXPECT_EQ(e.JavaMessage(), "injected fault in " + javaCall);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a JavaException: " << e.what();
        }
        JavaObject::CallStatic(kJournal, "clearThrows");
        if (atTheCall) {
            EXPECT_TRUE(thrown) << "the failure did not reach the caller";
        } else {
            EXPECT_FALSE(thrown);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "injected fault in " + javaCall))
                << "the listener did not log the failure";
        }
        // Nothing left pending: the same call works again at once.
        EXPECT_NO_THROW(row.call(plugins, device));
    }
    std::printf("%s: %zu Java calls failed in turn\n", row.name, calls.size());
}

INSTANTIATE_TEST_SUITE_P(Calls, PluginJavaExceptionTest, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace Vantrel
