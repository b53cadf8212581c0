// The Firebase and Adjust plugins against the simulated device, call by call from its
// journal, and the attribution path end to end across threads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/analytics/AdjustModule.h"
#include "vantrel/analytics/android/AdjustPlugin_Android.h"
#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/analytics/FirebaseAnalyticsModule.h"
#include "vantrel/analytics/android/FirebaseAnalyticsPlugin_Android.h"
#include "vantrel/analytics/stub/FirebaseAnalyticsPlugin_Stub.h"
#include "vantrel/analytics/TrackingManager.h"
#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/engine/java/Java.h"
#include "tests/common/StartupOrder.h"
#include "tests/java/JvmFixture.h"
#include "tests/privacy/ConsentScript.h"

namespace Vantrel {
namespace {

using Engine::Java::JavaObject;
using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

// Static calls stand in the journal under the full class name, so the expected getInstance lines
// are built from this one; calls on an object use the short name and a number, as in
// FirebaseAnalytics#1.
constexpr const char* kFirebase = "com.google.firebase.analytics.FirebaseAnalytics";
// Used both ways: in expected journal lines, and to call reportAttribution, with which a test
// plays the SDK reporting a network.
constexpr const char* kAdjustActivity = "com.vantrel.adjust.AdjustActivity";

// Asks Java, not C++, for the name of the calling thread. Handlers call it in their own body, so
// the text they store tells which thread ran them.
std::string javaThreadName() {
    return JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread")
        .Call<std::string>("getName");
}

using AnalyticsAndroidTest = Testing::JvmFixture;

TEST_F(AnalyticsAndroidTest, WithAnActivityTheModulesTakeTheirAndroidPlugins) {
    FirebaseAnalyticsModule firebase;
    AdjustModule adjust;
    EXPECT_NE(dynamic_cast<FirebaseAnalyticsPlugin_Android*>(&firebase.Plugin()), nullptr);
    EXPECT_NE(dynamic_cast<AdjustPlugin_Android*>(&adjust.Plugin()), nullptr);

    // Only the activity goes; the VM keeps running. That combination is the one the warnings below
    // describe.
    JavaObject::SetStatic(Engine::Java::kPlayerClassName, "currentActivity", nullptr);
    FirebaseAnalyticsModule withoutActivity;
    AdjustModule adjustWithoutActivity;
    EXPECT_NE(dynamic_cast<FirebaseAnalyticsPlugin_Stub*>(&withoutActivity.Plugin()), nullptr);
    // This shows only that the Android plugin was not taken; the stub's name is checked through
    // the warning text below.
    EXPECT_EQ(dynamic_cast<AdjustPlugin_Android*>(&adjustWithoutActivity.Plugin()), nullptr);
    // The silent fall-back to the stub is said, once per module, naming it.
    FirebaseAnalyticsModule again;
    AdjustModule adjustAgain;
    // Four modules were built without an activity but the whole list is two lines, so the equality
    // also shows that the second module of each kind stayed quiet, as did the two built while the
    // activity was there.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning),
              (Lines{"FirebaseAnalyticsModule: a Java VM runs but the player has no current "
                     "activity; analytics events go to FirebaseAnalyticsPlugin_Stub",
                     "AdjustModule: a Java VM runs but the player has no current activity; "
                     "attribution calls go to AdjustPlugin_Stub"}));
}

TEST_F(AnalyticsAndroidTest, EventsGoOutWithTypedBundlesInParameterOrder) {
    FirebaseAnalyticsModule module;
    module.OnInitialize();
    // Drops the getInstance line of OnInitialize, so the exact list below begins with the first
    // event. Clearing does not restart the numbering: the kept instance is still
    // FirebaseAnalytics#1.
    device.ClearJournal();

    // One call gives two events for this ad type: ad_impression carrying ad_type, then
    // ad_impression_reward with an empty bundle.
    module.LogAdImpression(AdType::RewardBasedVideo);
    module.LogAchieveLevel("1-3", 12.5);
    module.LogEvent("tutorial_done");
    // One parameter of each kind. The names are not in alphabetical order (i, l, d, s), so a
    // container that sorted them would fail the expected order of the put calls.
    module.LogEvent("mixed", {AnalyticsParameter("i", 7), AnalyticsParameter("l", std::int64_t{5}),
                              AnalyticsParameter("d", 0.25), AnalyticsParameter("s", "x")});
    // ElementsAre wants every line, in order and with nothing extra. An event without parameters
    // still gets a new Bundle of its own, as tutorial_done does with Bundle#4.
    EXPECT_THAT(
        device.JournalLines(),
        ElementsAre(
            "Bundle#1 = new android.os.Bundle()",
            "Bundle#1.putString(\"ad_type\", \"RewardBasedVideo\")",
            "FirebaseAnalytics#1.logEvent(\"ad_impression\", "
            "Bundle#1{ad_type=\"RewardBasedVideo\"})",
            "Bundle#2 = new android.os.Bundle()",
            "FirebaseAnalytics#1.logEvent(\"ad_impression_reward\", Bundle#2{})",
            "Bundle#3 = new android.os.Bundle()", "Bundle#3.putString(\"level\", \"1-3\")",
            "Bundle#3.putDouble(\"time\", 12.5)",
            "FirebaseAnalytics#1.logEvent(\"level_end\", Bundle#3{level=\"1-3\", time=12.5})",
            "Bundle#4 = new android.os.Bundle()",
            "FirebaseAnalytics#1.logEvent(\"tutorial_done\", Bundle#4{})",
            "Bundle#5 = new android.os.Bundle()", "Bundle#5.putInt(\"i\", 7)",
            "Bundle#5.putLong(\"l\", 5L)", "Bundle#5.putDouble(\"d\", 0.25)",
            "Bundle#5.putString(\"s\", \"x\")",
            "FirebaseAnalytics#1.logEvent(\"mixed\", Bundle#5{i=7, l=5L, d=0.25, s=\"x\"})"));
}

// Only three metadata fields are set here; content_type "inapp" and quantity 1 appear in the event
// without the test giving them.
TEST_F(AnalyticsAndroidTest, APurchaseSendsExactlyFiveParametersOfTheirKinds) {
    FirebaseAnalyticsModule module;
    module.OnInitialize();
    device.ClearJournal();
    IAPMetadata m;
    m.ProductId = "gems_500";
    // The price is a Decimal parsed from text up to this point and becomes a Java double only in
    // the putDouble call.
    m.LocalizedPrice = Decimal::Parse("4.99");
    m.CurrencyCode = "EUR";
    module.LogPurchase(m);
    EXPECT_THAT(
        device.JournalLines(),
        ElementsAre("Bundle#1 = new android.os.Bundle()",
                    "Bundle#1.putString(\"content_id\", \"gems_500\")",
                    "Bundle#1.putString(\"content_type\", \"inapp\")",
                    "Bundle#1.putDouble(\"price\", 4.99)", "Bundle#1.putInt(\"quantity\", 1)",
                    "Bundle#1.putString(\"currency\", \"EUR\")",
                    "FirebaseAnalytics#1.logEvent(\"purchase\", Bundle#1{content_id="
                    "\"gems_500\", content_type=\"inapp\", price=4.99, quantity=1, "
                    "currency=\"EUR\"})"));
}

TEST_F(AnalyticsAndroidTest, PropertiesAndTheCollectionSwitchGoToTheirMethods) {
    FirebaseAnalyticsModule module;
    module.OnInitialize();
    // Switching collection off does not make the module hold anything back: the properties set
    // after it still reach the SDK object.
    module.SetPrivacyStatus(false);
    module.SetUserProperty("tier", "gold");
    module.SetUserId("u-1");
    module.SetInstallSource("Organic");
    module.SetInstallSource(std::nullopt);  // clears it
    // The journal is not cleared in this test, so the first getInstance belongs to OnInitialize.
    // The install source has no SDK method of its own: it travels as the user property
    // install_source, and nullopt becomes a Java null.
    EXPECT_THAT(device.JournalLines(),
                ElementsAre(std::string(kFirebase) + ".getInstance(Activity#1)",
                            // A fresh instance for the switch, not the kept one.
                            std::string(kFirebase) + ".getInstance(Activity#1)",
                            "FirebaseAnalytics#1.setAnalyticsCollectionEnabled(false)",
                            "FirebaseAnalytics#1.setUserProperty(\"tier\", \"gold\")",
                            "FirebaseAnalytics#1.setUserId(\"u-1\")",
                            "FirebaseAnalytics#1.setUserProperty(\"install_source\", \"Organic\")",
                            "FirebaseAnalytics#1.setUserProperty(\"install_source\", null)"));
}

TEST_F(AnalyticsAndroidTest, AdjustFollowsConsentAndReportsConversionsOnTheSdkThread) {
    AdjustModule module;
    module.OnInitialize();
    // The handler fills the list on the SDK's thread while the test's thread reads it, so both
    // sides take this lock.
    std::mutex mutex;
    Lines heard;
    module.SetPrivacyStatus(false);
    // Setting the handler is what registers the Java listener, through a proxy object;
    // OnInitialize by itself leaves no line in the journal.
    module.SetOnConversion([&](const std::optional<std::string>& network) {
        std::lock_guard lock(mutex);
        heard.push_back(network.value_or("null") + " on " + javaThreadName());
    });
    EXPECT_THAT(device.JournalLines(),
                ElementsAre("com.adjust.sdk.Adjust.setEnabled(false)",
                            std::string(kAdjustActivity) +
                                ".registerOnAttributionChangedListener(proxy<com.vantrel.adjust."
                                "AdjustAttributionChangedListener>)"));
    JavaObject::CallStatic(kAdjustActivity, "reportAttribution", "Google Ads");
    JavaObject::CallStatic(kAdjustActivity, "reportAttribution", "Unity Ads");
    // A null network from Java arrives as nullopt, which the handler writes as "null"; the report
    // is passed on, not dropped.
    JavaObject::CallStatic(kAdjustActivity, "reportAttribution", nullptr);
    // The reports are handled on another thread. Without this wait the list could be read while it
    // is still short.
    device.AwaitIdle();
    std::lock_guard lock(mutex);
    EXPECT_THAT(heard,
                ElementsAre("Google Ads on vantrel-sdk-adjust-1",
                            "Unity Ads on vantrel-sdk-adjust-1", "null on vantrel-sdk-adjust-1"));
}

// Start-up in either order with consent asked and refused; then a conversion reported on the
// SDK's thread.
class AttributionEndToEndTest : public Testing::JvmFixture,
                                public ::testing::WithParamInterface<bool> {};

// Runs once for each order of the start-up hooks and expects the same result from both. The early
// handler subscribes before Adjust has been touched, so its subscription has to last until the
// consent decision brings the listener in.
TEST_P(AttributionEndToEndTest, AConversionReachesEarlyHandlersAndFirebaseOnTheSdkThread) {
    const bool consentFirst = GetParam();
    // Registered before the runtime is made, so that the start-up hooks find the scripted consent
    // module, whatever their order.
    Testing::ScriptedConsentModule::Register();
    auto options = DefaultOptions();
    options.startupHooks = Testing::KitStartupHooksInOrder(consentFirst);
    // With true, consent waits for the scripted answers below; the first-run test at the end
    // passes false and needs no answer.
    Testing::WriteAppConfig(options.assetRoot, true);
    Engine::Runtime& rt = MakeRuntime(options);
    // Without a recorded version this would count as a first run, and install_version and
    // install_time would turn up in the exact call list below.
    rt.Store().SetString(AnalyticsManager::InstallVersionKey, "0.9");  // a later launch
    rt.Tick(1.0 / 60);

    std::mutex mutex;
    Lines heard;
    TrackingManager::Instance()->OnConversion.Subscribe(
        [&](const std::optional<std::string>& network) {
            std::lock_guard lock(mutex);
            heard.push_back(network.value_or("null") + " on " + javaThreadName());
        });
    EXPECT_TRUE(device.JournalLines("setEnabled").empty()) << "Adjust heard before consent";
    EXPECT_TRUE(device.JournalLines("registerOnAttributionChangedListener").empty());

    // Inside the EEA the location alone decides nothing: the dialog's answer is needed too. The
    // refusal then starts both SDK paths with their switches off.
    Testing::ConsentScript::Get().AnswerEEA(EEAStatus::InEEA);
    Testing::ConsentScript::Get().AnswerDialog(PrivacyStatus::Rejected);
    // Subscribed after the decision, this handler does not hear the conversion: the expected list
    // holds the early handler's line alone. Its different text would show at once if that changed.
    TrackingManager::Instance()->OnConversion.Subscribe(
        [&](const std::optional<std::string>& network) {
            std::lock_guard lock(mutex);
            heard.push_back("late handler " + network.value_or("null"));
        });
    JavaObject::CallStatic(kAdjustActivity, "reportAttribution", "Facebook Installs");
    device.AwaitIdle();

    {
        std::lock_guard lock(mutex);
        EXPECT_THAT(heard, ElementsAre("Facebook Installs on vantrel-sdk-adjust-1"));
    }
    // The analytics and attribution SDKs' part of the journal (the ad module's start reaches
    // the mediation SDK's doubles too).
    Lines analyticsCalls;
    // rfind with position 0 tests for a prefix, so this keeps each entry whose class is outside
    // com.applovin.
    for (const auto& e : device.Journal()) {
        if (e.className.rfind("com.applovin.", 0) != 0)
            analyticsCalls.push_back(e.line);
    }
    // Firebase is set up and told of the refusal before Adjust is, and the listener is registered
    // last. The final line is the conversion coming back as a Firebase property, sent in spite of
    // the refusal.
    EXPECT_THAT(analyticsCalls,
                ElementsAre(std::string(kFirebase) + ".getInstance(Activity#1)",
                            std::string(kFirebase) + ".getInstance(Activity#1)",
                            "FirebaseAnalytics#1.setAnalyticsCollectionEnabled(false)",
                            "com.adjust.sdk.Adjust.setEnabled(false)",
                            std::string(kAdjustActivity) +
                                ".registerOnAttributionChangedListener(proxy<com.vantrel.adjust."
                                "AdjustAttributionChangedListener>)",
                            "FirebaseAnalytics#1.setUserProperty(\"install_source\", "
                            "\"Facebook Installs\")"));
    const auto entries = device.Journal();
    ASSERT_FALSE(entries.empty());
    // The last entry was made on the SDK's own thread, so the conversion goes from the listener to
    // Firebase without a hop to the main thread. Code on that path has to stand being run there.
    EXPECT_EQ(entries.back().thread, "vantrel-sdk-adjust-1");
}

// Gives the two runs readable names in place of an index; true is the run with consent first,
// matching consentFirst in the test.
INSTANTIATE_TEST_SUITE_P(Orders, AttributionEndToEndTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "ConsentFirst" : "InitializerFirst";
});

TEST_F(AnalyticsAndroidTest, TheFirstRunsInstallPropertiesReachFirebaseAfterConsent) {
    auto options = DefaultOptions();
    options.startupHooks = KitStartupHooks();
    // Set before the runtime is made, because this version is what the first run records and sends
    // as install_version.
    device.SetPackage("com.example.stacks", "3.1.4", 77);
    Testing::WriteAppConfig(options.assetRoot, false);
    MakeRuntime(options).Tick(1.0 / 60);
    // The hour is that of the runtime's clock, ten digits for year, month, day and hour:
    // 2026010100 is midnight on 1 January 2026.
    EXPECT_THAT(
        device.JournalLines("setUserProperty"),
        ElementsAre("FirebaseAnalytics#1.setUserProperty(\"install_version\", \"3.1.4\")",
                    "FirebaseAnalytics#1.setUserProperty(\"install_time\", \"2026010100\")"));
    // The version is also stored, and its presence is what makes the next launch a later one.
    EXPECT_EQ(Rt().Store().GetString(AnalyticsManager::InstallVersionKey), "3.1.4");
}

}  // namespace
}  // namespace Vantrel
