/*
 * Checks how MAXRemoteConfig stands between a game and its plugin: reads and loads wait for the ad
 * SDK, the plugin's text becomes typed numbers, and an update reaches the subscribers before a
 * stored flag records that data was fetched. Several tests install a scripted plugin, give it
 * values or let it deliver an update from another thread, then compare the service's answers with
 * the plugin's counters and the settings store. The service has to be initialised before
 * Instance() is used, and the SDK before a plugin value can be read. The runtime fixture supplies
 * the store, the log and the virtual clock.
 */
#include "vantrel/remoteconfig/MAXRemoteConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/mediation/MAXAdsInitializer.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/remoteconfig/stub/MAXRemoteConfigPlugin_Stub.h"
#include "tests/common/RuntimeFixture.h"
#include "tests/engine/SqliteTestSupport.h"
#include "tests/remoteconfig/ScriptedRemotePlugin.h"

namespace Vantrel {
namespace {

using Testing::ScriptedRemotePlugin;

class MAXRemoteConfigTest : public Testing::RuntimeFixture {
protected:
    // A service over a scripted plugin; the stub SDK start (initialised at once) unless the
    // test wants the SDK still starting.
    MAXRemoteConfig& withScriptedPlugin(bool sdkInitialized = true) {
        auto made = std::make_unique<ScriptedRemotePlugin>();
        // The raw pointer is taken before the move, because the service owns the plugin
        // afterwards; the test only borrows it to set values, deliver updates and read the
        // counters.
        scripted = made.get();
        MAXRemoteConfig::Initialize(std::move(made));
        if (sdkInitialized)
            MAXAdsInitializer::Initialize();
        return *MAXRemoteConfig::Instance();
    }

    ScriptedRemotePlugin* scripted = nullptr;
};

TEST_F(MAXRemoteConfigTest, BeforeTheSdkHasInitialisedReadsAnswerTheDefaultWithoutAsking) {
    MAXRemoteConfig& config = withScriptedPlugin(/*sdkInitialized=*/false);
    // The stored 12 differs from the default 7, so an answer of 7 shows that the value was not
    // used.
    scripted->Set("level", "12");
    EXPECT_EQ(config.GetIntVariable("level", 7), 7);
    EXPECT_EQ(config.GetStringVariable("level", "x"), "x");
    EXPECT_TRUE(config.GetBoolVariable("level", true));
    // The scripted plugin counts a read on every lookup, found or not, so zero means that none of
    // the three calls reached it.
    EXPECT_EQ(scripted->reads.load(), 0);

    // Loading waits for the SDK too, and goes out once it has initialised.
    config.LoadVariables();
    EXPECT_EQ(scripted->loads.load(), 0);
    MAXAdsInitializer::Initialize();
    EXPECT_EQ(scripted->loads.load(), 1);
    EXPECT_EQ(config.GetIntVariable("level", 7), 12);
}

// One remote text and the answer expected from each typed getter. A field equal to the default
// means that the text is no number of that type.
struct TypedReadCase {
    const char* remote;  // nullptr: the SDK holds no value
    std::int32_t asInt;
    std::int64_t asLong;
    float asFloat;
    double asDouble;
};

TEST_F(MAXRemoteConfigTest, TypedReadsUseOnlyWellFormedNumbersOfTheirType) {
    MAXRemoteConfig& config = withScriptedPlugin();
    const std::int32_t dInt = 7;
    const std::int64_t dLong = -70;
    const float dFloat = 0.7f;
    const double dDouble = 0.12345678901234567;  // more digits than a 15-digit form keeps
    // The rows separate the types by range and form. 3000000000 is above the int maximum of
    // 2147483647 but fits a long; -2.5 is not truncated to -2 for the integers; 1e40 is beyond a
    // float's range of about 3.4e38 but not a double's.
    const std::vector<TypedReadCase> cases = {
        {nullptr, dInt, dLong, dFloat, dDouble},
        {"letters", dInt, dLong, dFloat, dDouble},
        {"3000000000", dInt, 3000000000LL, 3e9f, 3e9},
        {" +12 ", 12, 12, 12.0f, 12.0},
        {"-2.5", dInt, dLong, -2.5f, -2.5},
        {"1e40", dInt, dLong, dFloat, 1e40},
    };
    int n = 0;
    for (const TypedReadCase& c : cases) {
        // A fresh key for each row (v0, v1 and so on) keeps an earlier row's value out of the
        // next, and leaves the nullptr row's key truly unset.
        const std::string key = "v" + std::to_string(n++);
        SCOPED_TRACE(key + " = " + (c.remote ? c.remote : "(none)"));
        if (c.remote)
            scripted->Set(key, c.remote);
        EXPECT_EQ(config.GetIntVariable(key, dInt), c.asInt);
        EXPECT_EQ(config.GetLongVariable(key, dLong), c.asLong);
        EXPECT_EQ(config.GetFloatVariable(key, dFloat), c.asFloat);
        EXPECT_EQ(config.GetDoubleVariable(key, dDouble), c.asDouble);
    }
}

TEST_F(MAXRemoteConfigTest, TheFetchedFlagIsSetByAnyUpdateAndKeptOnTheNextLaunch) {
    MAXRemoteConfig& config = withScriptedPlugin();
    EXPECT_FALSE(config.IsFetchedRemoteData());  // a fresh install
    std::vector<VariableNames> heard;
    config.OnVariableUpdate().Subscribe([&](const VariableNames& names) {
        // Subscribers hear the update before the flag is written.
        EXPECT_FALSE(config.IsFetchedRemoteData());
        heard.push_back(names);
    });
    // The update arrives on a thread of its own, as it may from an SDK. Joining it before the
    // checks lets the test read heard without a lock.
    std::thread sdk([&] { scripted->Deliver({}); });  // an update naming no variables
    sdk.join();
    // The inner braces are one empty name list: one update was heard, and it named nothing.
    EXPECT_EQ(heard, std::vector<VariableNames>{{}});
    EXPECT_TRUE(config.IsFetchedRemoteData());
    EXPECT_EQ(Rt().Store().PendingChanges(), 0u);  // saved, not only written

    // The next launch: a new runtime over the same data, a new service.
    MakeRuntime(DefaultOptions());
    // This plugin delivers no update, so a true flag can only come from the saved settings.
    MAXRemoteConfig::Initialize(std::make_unique<ScriptedRemotePlugin>());
    EXPECT_TRUE(MAXRemoteConfig::Instance()->IsFetchedRemoteData());
}

TEST_F(MAXRemoteConfigTest, AFailedSaveOrAFailingSubscriberThrowsNothingAndTheFlagStaysPending) {
    MAXRemoteConfig& config = withScriptedPlugin();
    // An ordinary value is saved before the trigger is added, since SQLite can attach a trigger
    // only to a table that exists.
    Rt().Store().SetInt("opened", 1);
    Rt().Store().Save();
    Testing::SqliteConnection other(Rt().Store().Path());
    // The trigger aborts only an insert of the flag's key. Its message, "disk full", is the text
    // looked for in the log below.
    other.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings "
        "WHEN NEW.key = 'Vantrel_MAXRemoteConfig_IsFetchedRemoteData' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    int later = 0;
    config.OnVariableUpdate().Subscribe(
        [](const VariableNames&) { throw std::runtime_error("a game handler broke"); });
    // Subscribed after the handler that throws, so a count of 1 shows that the exception did not
    // keep the update from the remaining subscribers.
    config.OnVariableUpdate().Subscribe([&](const VariableNames&) { ++later; });

    // The check for exceptions has to be inside the thread's function: an exception leaving it
    // would end the whole process through std::terminate.
    std::thread sdk([&] { EXPECT_NO_THROW(scripted->Deliver({"a", "b"})); });
    sdk.join();
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(config.IsFetchedRemoteData());  // written, waiting for the next save
    // The one pending change is the flag; "opened" was saved before the trigger existed.
    EXPECT_EQ(Rt().Store().PendingChanges(), 1u);
    EXPECT_TRUE(config.GetFetchRecord().flagSavePending);
    EXPECT_EQ(config.GetFetchRecord().lastUpdate, (VariableNames{"a", "b"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "a game handler broke"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "disk full"));
}

TEST_F(MAXRemoteConfigTest, ASecondInitializeLeavesTheFirstServiceUsable) {
    MAXAdsInitializer::Initialize();
    MAXRemoteConfig::Initialize(std::make_unique<ScriptedRemotePlugin>());
    MAXRemoteConfig* first = MAXRemoteConfig::Instance();
    std::atomic<bool> stop{false};
    // Reads the first service without pause while the second Initialize replaces it, so a service
    // destroyed at that moment would be used after its end. No value is set for "n", hence the
    // default 3.
    std::thread reader([&] {
        while (!stop.load())
            EXPECT_EQ(first->GetIntVariable("n", 3), 3);
    });
    MAXRemoteConfig::Initialize(std::make_unique<ScriptedRemotePlugin>());
    EXPECT_NE(MAXRemoteConfig::Instance(), first);
    stop.store(true);
    reader.join();
    EXPECT_EQ(first->GetLongVariable("n", 4), 4);  // still alive: sanitizers would say otherwise
}

TEST_F(MAXRemoteConfigTest, TheStubReportsOneEmptyUpdateFiveSecondsAfterLoadingOnTheMainThread) {
    // With the SDK already initialised, LoadVariables is not held back and the five seconds count
    // from that call.
    MAXAdsInitializer::Initialize();
    MAXRemoteConfig::Initialize(std::make_unique<MAXRemoteConfigPlugin_Stub>());
    MAXRemoteConfig& config = *MAXRemoteConfig::Instance();
    std::vector<VariableNames> heard;
    const std::thread::id mainThread = std::this_thread::get_id();
    config.OnVariableUpdate().Subscribe([&](const VariableNames& names) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        heard.push_back(names);
    });
    config.LoadVariables();
    Tick(49, 0.1);  // 4.9 s of the virtual clock
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(config.IsFetchedRemoteData());
    // Two ticks bring the clock to 5.1 s, so the check does not depend on fifty steps of 0.1
    // adding up to exactly 5.
    Tick(2, 0.1);
    EXPECT_EQ(heard, std::vector<VariableNames>{{}});
    EXPECT_TRUE(config.IsFetchedRemoteData());
    // Ten more seconds would show a repeated update.
    Tick(100, 0.1);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(config.GetIntVariable("anything", 9), 9);  // the stub holds no values
}

}  // namespace
}  // namespace Vantrel
