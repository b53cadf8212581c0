// Every Android plugin call of analytics, attribution and the native utilities with the SDK
// throwing at each of its Java calls in turn (tests/java/JavaFaultTable.h): at the call it is
// a JavaException, inside a listener on a device thread it is logged; no crash, nothing left
// pending, -Xcheck:jni silent.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/java/JavaFaultTable.h"
#include "tests/java/JvmFixture.h"
#include "vantrel/analytics/android/AdjustPlugin_Android.h"
#include "vantrel/analytics/android/FirebaseAnalyticsPlugin_Android.h"
#include "vantrel/device/android/NativeUtilsPlugin_Android.h"
#include "vantrel/engine/java/Java.h"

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

using Engine::Java::JavaObject;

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
    {"AdjustSetOnConversion", Nothing, Direct([](Plugins& p) {
         p.adjust.SetOnConversion([](const std::optional<std::string>&) {});
     })},
    {"AdjustSetPrivacyStatus", Nothing,
     Direct([](Plugins& p) { p.adjust.SetPrivacyStatus(true); })},
    // A conversion heard on Adjust's thread goes to Firebase there, as the kit wires it.
    {"AdjustConversionToFirebase",
     [](Plugins& p) {
         p.firebase.OnInitialize();
         p.adjust.SetOnConversion([&p](const std::optional<std::string>& network) {
             p.firebase.SetInstallSource(network.value_or(""));
         });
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
         device.AwaitIdle();  // the dialog is made on the UI thread, unless that failed
         if (!device.ShowingDialog().IsNull())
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
    // The dialogs are made on the UI thread: what fails there is logged.
    {"NativeOpenReviewDialog", Nothing,
     [](Plugins& p, Testing::Android::SimulatedDevice& device) {
         p.native.OpenReviewDialog("com.example", "Enjoying it?", "Rate us", "Rate", "Later",
                                   [](bool) {});
         device.AwaitIdle();
     }},
    {"NativeAlert", Nothing,
     [](Plugins& p, Testing::Android::SimulatedDevice& device) {
         p.native.Alert("Offline", "Check");
         device.AwaitIdle();
     }},
    {"NativeHapticImpactLight", Nothing,
     Direct([](Plugins& p) { p.native.HapticFeedback(FeedbackType::ImpactLight); })},
    {"NativeHapticNotificationError", Nothing,
     Direct([](Plugins& p) { p.native.HapticFeedback(FeedbackType::NotificationError); })},
    {"NativeHapticSelection", Nothing,
     Direct([](Plugins& p) { p.native.HapticFeedback(FeedbackType::Selection); })},
};

class PluginJavaExceptionTest : public Testing::JvmFixture,
                                public ::testing::WithParamInterface<PluginCall> {};

TEST_P(PluginJavaExceptionTest, EachJavaCallThrowingIsReportedAndLeavesNothingPending) {
    const PluginCall& row = GetParam();
    Plugins plugins;
    row.prepare(plugins);
    const std::size_t failed =
        Testing::FailEachJavaCall(device, log, [&] { row.call(plugins, device); });
    std::printf("%s: %zu Java calls failed in turn\n", row.name, failed);
}

INSTANTIATE_TEST_SUITE_P(Calls, PluginJavaExceptionTest, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace Vantrel
