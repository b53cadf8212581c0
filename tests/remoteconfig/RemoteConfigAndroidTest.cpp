// Remote variables through the simulated SDK's variable service: the deferred fetch, the
// update on the SDK's thread, the typed reads in the device's locale.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "vantrel/mediation/MAXAdsInitializer.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/remoteconfig/DeviceNumberFormat.h"
#include "vantrel/remoteconfig/MAXRemoteConfig.h"
#include "testing/simulated_device/SimulatedAppLovin.h"
#include "tests/java/JvmFixture.h"

namespace Vantrel {
namespace {

using namespace std::chrono_literals;
using Engine::Java::JavaObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Testing::Android::AppLovinPolicy;
using Testing::Android::SimulatedAppLovin;

class RemoteConfigAndroidTest : public Testing::JvmFixture {
protected:
    // Asks Java for the name of the thread that makes this call, so it has to be called inside the
    // callback whose thread is wanted.
    std::string javaThreadName() {
        return JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread")
            .Call<std::string>("getName");
    }
};

TEST_F(RemoteConfigAndroidTest, AFetchAfterTheSdkStartsDeliversNamesOnTheSdkThreadAndSetsTheFlag) {
    AppLovinPolicy policy;
    // Numbers travel as text and are parsed on the native side, while the boolean keeps its own
    // type and is read through getBoolean.
    policy.variables = {{"coins", std::string("3000000000")}, {"sale", true}};
    SimulatedAppLovin::Apply(policy);
    MAXRemoteConfig::Initialize();
    MAXRemoteConfig& config = *MAXRemoteConfig::Instance();
    // The subscriber runs on the SDK's thread while the vector belongs to the test's thread, so
    // both take this lock.
    std::mutex mutex;
    std::vector<std::string> heard;
    config.OnVariableUpdate().Subscribe([&](const VariableNames& names) {
        std::lock_guard lock(mutex);
        for (const std::string& name : names)
            heard.push_back(name + " on " + javaThreadName());
    });

    config.LoadVariables();  // before the SDK has started: held back
    // The simulated SDK already has 3000000000 for this name; the default 5 comes back because the
    // SDK has not started.
    EXPECT_EQ(config.GetLongVariable("coins", 5), 5);
    EXPECT_THAT(device.JournalLines("loadVariables"), IsEmpty());
    EXPECT_THAT(device.JournalLines("getString"), IsEmpty());  // reads did not ask the SDK

    MAXAdsInitializer::Initialize();
    device.AdvanceClock(100ms);  // the SDK reports
    Tick();                      // the main thread runs what waited: the fetch goes out
    EXPECT_THAT(device.JournalLines("setOnVariablesUpdateListener"),
                ElementsAre("AppLovinVariableService#1.setOnVariablesUpdateListener(proxy<com."
                            "applovin.sdk.AppLovinVariableService$OnVariablesUpdateListener>)"));
    EXPECT_THAT(device.JournalLines("loadVariables"),
                ElementsAre("AppLovinVariableService#1.loadVariables()"));
    // The fetch is out but has not been answered, and the flag follows the update, not the
    // request.
    EXPECT_FALSE(config.IsFetchedRemoteData());
    // Lets the simulated fetch finish and its listener run.
    device.AdvanceClock(200ms);
    {
        std::lock_guard lock(mutex);
        // The order in which the names arrive is left open; the thread they arrive on is not.
        EXPECT_THAT(heard, UnorderedElementsAre("coins on vantrel-sdk-applovin-1",
                                                "sale on vantrel-sdk-applovin-1"));
    }
    EXPECT_TRUE(config.IsFetchedRemoteData());
    EXPECT_EQ(Rt().Store().PendingChanges(), 0u);

    // 3000000000 lies above 2147483647, so the same text is a value for the long read and falls
    // back to the default for the int read.
    EXPECT_EQ(config.GetLongVariable("coins", 5), 3000000000LL);
    EXPECT_EQ(config.GetIntVariable("coins", 5), 5);  // out of an int's range
    EXPECT_TRUE(config.GetBoolVariable("sale", false));
    EXPECT_EQ(config.GetStringVariable("missing", "none"), "none");
    EXPECT_THAT(device.JournalLines("getBoolean"),
                ElementsAre("AppLovinVariableService#1.getBoolean(\"sale\", false)"));
}

TEST_F(RemoteConfigAndroidTest, NumbersAreReadAndDefaultsWrittenInJavasDefaultLocale) {
    // The language is set before the format is taken and before the service exists, so both work
    // with German separators.
    device.SetLanguage("de-DE");
    const NumberFormat format = JavaLocaleNumberFormat();
    EXPECT_EQ(format.decimalSeparator, ",");
    EXPECT_EQ(format.groupSeparator, ".");

    AppLovinPolicy policy;
    policy.variables = {{"ratio", std::string("1,5")}, {"big", std::string("1.234,5")}};
    SimulatedAppLovin::Apply(policy);
    MAXRemoteConfig::Initialize();
    MAXRemoteConfig& config = *MAXRemoteConfig::Instance();
    // The same start as in the test above: LoadVariables waits for the SDK, 100 ms let it report,
    // the tick sends the fetch, and 200 ms bring the answer.
    MAXAdsInitializer::Initialize();
    config.LoadVariables();
    device.AdvanceClock(100ms);
    Tick();
    device.AdvanceClock(200ms);
    // Clears what the start recorded, so the getString lines below are exactly the three reads
    // that follow.
    device.ClearJournal();

    EXPECT_EQ(config.GetDoubleVariable("ratio", 0.0), 1.5);
    // The point separates groups and the comma starts the fraction, so "1.234,5" is 1234.5.
    EXPECT_EQ(config.GetFloatVariable("big", 0.0f), 1234.5f);
    EXPECT_EQ(config.GetDoubleVariable("absent", 0.25), 0.25);
    // Defaults reach Java as text in the device's own form: 0.0 as "0" and 0.25 as "0,25". The
    // last one comes back unchanged for the missing name and is parsed to 0.25 again.
    EXPECT_THAT(device.JournalLines("getString"),
                ElementsAre("AppLovinVariableService#1.getString(\"ratio\", \"0\")",
                            "AppLovinVariableService#1.getString(\"big\", \"0\")",
                            "AppLovinVariableService#1.getString(\"absent\", \"0,25\")"));
}

}  // namespace
}  // namespace Vantrel
