// The C interface without a Java VM (a desktop game on the stand-in plugins): every call before
// start and after quit is a clear status, game-thread calls from another thread are refused,
// lifecycle calls from another thread wait for the next frame, and bad arguments are named.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/TempDir.h"
#include "vantrel/vantrel.h"

namespace {

// Drives the C interface through its states: not started, running and quit. A table of named calls
// lets the tests put the same question to the whole game-facing interface in a given state, while
// the fixture supplies a fresh data folder and sample assets. The thread that calls Start becomes
// the game thread, and pause or quit notes from other threads take effect in its next
// vantrel_tick. A quit is final for the process, as a later start answers VANTREL_ERROR_QUIT, so
// tests that start the kit rely on a process of their own.
struct Call {
    const char* name;
    std::function<vantrel_status()> call;
};

// Do-nothing callbacks, so that a refused call cannot be put down to a null pointer.
void ignoreLoaded(void*, const char*, int32_t) {}
void ignoreClosed(void*, const char*, int32_t, int32_t) {}
void ignoreDecided(void*, int32_t) {}

// Every game-facing call, with valid arguments.
std::vector<Call> gameCalls() {
    // Static, so the lambdas can use them without a capture and they are still there when the
    // calls run, after this function has returned.
    static int32_t i = 0;
    static double d = 0;
    static char text[32];
    static vantrel_stage stage;
    static const char* keys[] = {"k"};
    static const char* values[] = {"v"};
    // Each name must be the exact function name, because the first test looks for it in the last
    // error. vantrel_start and vantrel_quit are left out as they answer differently: a second quit
    // is VANTREL_OK, for example.
    return {
        {"vantrel_tick", [] { return vantrel_tick(0.016); }},
        {"vantrel_start_report",
         [] { return vantrel_start_report(&i, text, sizeof text, nullptr); }},
        {"vantrel_is_paused", [] { return vantrel_is_paused(&i); }},
        {"vantrel_ads_show_banner",
         [] {
             return vantrel_ads_show_banner("0", VANTREL_BANNER_BOTTOM, &ignoreLoaded, nullptr);
         }},
        {"vantrel_ads_hide_banner", [] { return vantrel_ads_hide_banner("0"); }},
        {"vantrel_ads_load_interstitial",
         [] { return vantrel_ads_load_interstitial("2", nullptr, nullptr); }},
        {"vantrel_ads_is_interstitial_loaded",
         [] { return vantrel_ads_is_interstitial_loaded("2", &i); }},
        {"vantrel_ads_show_interstitial",
         [] { return vantrel_ads_show_interstitial("2", &ignoreClosed, nullptr); }},
        {"vantrel_ads_load_rewarded",
         [] { return vantrel_ads_load_rewarded("4", nullptr, nullptr); }},
        {"vantrel_ads_is_rewarded_loaded", [] { return vantrel_ads_is_rewarded_loaded("4", &i); }},
        {"vantrel_ads_show_rewarded",
         [] { return vantrel_ads_show_rewarded("4", &ignoreClosed, nullptr); }},
        {"vantrel_consent_status", [] { return vantrel_consent_status(&i); }},
        {"vantrel_consent_on_decided",
         [] { return vantrel_consent_on_decided(&ignoreDecided, nullptr); }},
        {"vantrel_analytics_log_event",
         [] { return vantrel_analytics_log_event("e", keys, values, 1); }},
        {"vantrel_remote_fetch", [] { return vantrel_remote_fetch(); }},
        {"vantrel_remote_deliveries", [] { return vantrel_remote_deliveries(&i); }},
        {"vantrel_remote_is_fetched", [] { return vantrel_remote_is_fetched(&i); }},
        {"vantrel_remote_get_bool", [] { return vantrel_remote_get_bool("k", 0, &i); }},
        {"vantrel_remote_get_int", [] { return vantrel_remote_get_int("k", 0, &i); }},
        {"vantrel_remote_get_double", [] { return vantrel_remote_get_double("k", 0, &d); }},
        {"vantrel_remote_get_string",
         [] { return vantrel_remote_get_string("k", "", text, sizeof text, nullptr); }},
        {"vantrel_stage_current", [] { return vantrel_stage_current(&stage); }},
        {"vantrel_stage_clear", [] { return vantrel_stage_clear(&stage); }},
        {"vantrel_stage_cleared_count", [] { return vantrel_stage_cleared_count(&i); }},
        {"vantrel_pause", [] { return vantrel_pause(); }},
        {"vantrel_resume", [] { return vantrel_resume(); }},
        {"vantrel_focus", [] { return vantrel_focus(1); }},
    };
}

class HostCInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates the data folder's subfolder first, as copy_file needs an existing target folder.
        std::filesystem::create_directories(assets);
        std::filesystem::copy_file(VANTREL_SAMPLE_ASSETS "/AppConfig.json",
                                   assets / "AppConfig.json");
        std::filesystem::copy_file(VANTREL_SAMPLE_ASSETS "/StageCatalogue.json",
                                   assets / "StageCatalogue.json");
    }

    vantrel_status Start() {
        // Named strings keep the text alive through the call; the options hold bare pointers, and
        // c_str() of a temporary would dangle by the next line.
        const std::string dataText = data.Path().string(), assetText = assets.string();
        // With no activity to ask, both folders are given here.
        const vantrel_start_options options{nullptr, dataText.c_str(), assetText.c_str(), 0};
        return vantrel_start(&options);
    }

    // Declared before assets, whose initializer reads its path; members are initialized in order
    // of declaration.
    Vantrel::Testing::TempDir data;
    std::filesystem::path assets = data.Path() / "assets";
};

TEST_F(HostCInterfaceTest, EveryCallBeforeStartIsNotStartedAndNamesItself) {
    for (const Call& c : gameCalls()) {
        EXPECT_EQ(c.call(), VANTREL_ERROR_NOT_STARTED) << c.name;
        // Read straight after the call under test, before another call can replace the message.
        EXPECT_NE(std::string(vantrel_last_error()).find(c.name), std::string::npos)
            << c.name << ": " << vantrel_last_error();
    }
    // Quitting is an error only before a start; after a quit it succeeds again.
    EXPECT_EQ(vantrel_quit(), VANTREL_ERROR_NOT_STARTED);
    // The version and the status names need no running kit.
    EXPECT_EQ(vantrel_interface_version(), VANTREL_C_INTERFACE_VERSION);
    EXPECT_STREQ(vantrel_status_name(VANTREL_ERROR_QUIT), "VANTREL_ERROR_QUIT");
}

TEST_F(HostCInterfaceTest, AFailedStartLeavesNothingStartedAndMayBeTriedAgain) {
    // No VM, so no activity: the kit needs a data folder.
    EXPECT_EQ(vantrel_start(nullptr), VANTREL_ERROR_INVALID_ARGUMENT);
    EXPECT_NE(std::string(vantrel_last_error()).find("data folder"), std::string::npos)
        << vantrel_last_error();
    // The refused start must not leave the kit half started: a tick still answers as if start had
    // never been called.
    EXPECT_EQ(vantrel_tick(0.016), VANTREL_ERROR_NOT_STARTED);
    ASSERT_EQ(Start(), VANTREL_OK) << vantrel_last_error();
    // A second start is refused and leaves the running kit alone, so the quit below still
    // succeeds.
    EXPECT_EQ(Start(), VANTREL_ERROR_ALREADY_STARTED);
    EXPECT_EQ(vantrel_quit(), VANTREL_OK);
}

TEST_F(HostCInterfaceTest, AServiceThatCannotStartIsReportedAndTheKitStillRuns) {
    ASSERT_EQ(Start(), VANTREL_OK) << vantrel_last_error();
    // Starts at -1, so that the 0 expected below must have been written by the call.
    int32_t failures = -1;
    size_t needed = 0;
    char small[4];
    // The usual two steps for text of unknown length: a call with too small a buffer gives the
    // size, and a second call fills a buffer of that size. The small buffer is left as an empty
    // string, not as a cut-off text.
    EXPECT_EQ(vantrel_start_report(&failures, small, sizeof small, &needed),
              VANTREL_ERROR_BUFFER_TOO_SMALL);
    EXPECT_STREQ(small, "");
    std::string all(needed, '?');
    ASSERT_EQ(vantrel_start_report(&failures, all.data(), all.size(), nullptr), VANTREL_OK);
    EXPECT_EQ(failures, 0) << all;
    // Compared as a C string because all also holds the terminating zero within its size, so
    // comparing the std::string itself would fail.
    EXPECT_STREQ(all.c_str(), "all services started");
    EXPECT_EQ(vantrel_quit(), VANTREL_OK);
}

TEST_F(HostCInterfaceTest, AMissingConfigurationIsAStartFailureNamingTheFile) {
    std::filesystem::remove(assets / "AppConfig.json");
    // A missing configuration does not fail the start, unlike a missing data folder. It counts as
    // a failure in the start report, which has to give the full path.
    ASSERT_EQ(Start(), VANTREL_OK) << vantrel_last_error();
    int32_t failures = 0;
    char report[2048];
    ASSERT_EQ(vantrel_start_report(&failures, report, sizeof report, nullptr), VANTREL_OK)
        << vantrel_last_error();
    EXPECT_GT(failures, 0);
    EXPECT_NE(std::string(report).find((assets / "AppConfig.json").string()), std::string::npos)
        << report;
    EXPECT_EQ(vantrel_tick(0.016), VANTREL_OK);  // the game goes on without the services
    EXPECT_EQ(vantrel_quit(), VANTREL_OK);
}

TEST_F(HostCInterfaceTest, AfterQuitEveryCallIsQuitAndQuittingAgainIsHarmless) {
    ASSERT_EQ(Start(), VANTREL_OK) << vantrel_last_error();
    vantrel_stage stage{};
    // Makes some progress before the quit, whose saved store is checked at the end.
    ASSERT_EQ(vantrel_stage_clear(&stage), VANTREL_OK) << vantrel_last_error();
    EXPECT_EQ(vantrel_tick(0.016), VANTREL_OK);
    EXPECT_EQ(vantrel_quit(), VANTREL_OK);
    EXPECT_EQ(vantrel_quit(), VANTREL_OK);
    // Covers the lifecycle calls too: pause, resume and focus are refused after the quit like the
    // rest.
    for (const Call& c : gameCalls())
        EXPECT_EQ(c.call(), VANTREL_ERROR_QUIT) << c.name;
    EXPECT_EQ(Start(), VANTREL_ERROR_QUIT);
    // The quit saved the store.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "settings.sqlite"));
}

TEST_F(HostCInterfaceTest, GameCallsBelongToTheGameThreadAndLifecycleCallsWaitForItsFrame) {
    ASSERT_EQ(Start(), VANTREL_OK) << vantrel_last_error();
    // Each status starts at a value other than the expected one, so a call that never ran cannot
    // pass.
    vantrel_status tick = VANTREL_OK, consent = VANTREL_OK, pause = VANTREL_ERROR_FAILED;
    int32_t status = 0;
    // Joined at once, so the results are read only after the thread has ended and need no lock.
    std::thread([&] {
        tick = vantrel_tick(0.016);
        consent = vantrel_consent_status(&status);
        pause = vantrel_pause();
    }).join();
    EXPECT_EQ(tick, VANTREL_ERROR_WRONG_THREAD);
    EXPECT_EQ(consent, VANTREL_ERROR_WRONG_THREAD);
    EXPECT_EQ(pause, VANTREL_OK);
    int32_t paused = -1;
    ASSERT_EQ(vantrel_is_paused(&paused), VANTREL_OK);
    EXPECT_EQ(paused, 0);  // not before the game's next frame
    ASSERT_EQ(vantrel_tick(0.016), VANTREL_OK);
    ASSERT_EQ(vantrel_is_paused(&paused), VANTREL_OK);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(vantrel_resume(), VANTREL_OK);  // on the game thread: at once
    ASSERT_EQ(vantrel_is_paused(&paused), VANTREL_OK);
    EXPECT_EQ(paused, 0);

    vantrel_status quit = VANTREL_ERROR_FAILED;
    // From another thread, VANTREL_OK means only that the quit was noted; the game is still there
    // until its thread ticks.
    std::thread([&] { quit = vantrel_quit(); }).join();
    EXPECT_EQ(quit, VANTREL_OK);
    EXPECT_EQ(vantrel_tick(0.016), VANTREL_ERROR_QUIT);  // the note ends the game at its frame
    EXPECT_EQ(vantrel_tick(0.016), VANTREL_ERROR_QUIT);
}

TEST_F(HostCInterfaceTest, BadArgumentsAreNamedAndChangeNothing) {
    ASSERT_EQ(Start(), VANTREL_OK) << vantrel_last_error();
    // Each entry breaks one argument of a call. The null event name comes with a count of 0, so
    // its null lists are not what is wrong, while the next entry claims one parameter without
    // lists. NaN has its own entry because a check such as seconds < 0 is false for it.
    const std::vector<Call> bad = {
        {"a null placement", [] { return vantrel_ads_hide_banner(nullptr); }},
        {"an unknown placement",
         [] { return vantrel_ads_show_interstitial("NoSuchPlacement", nullptr, nullptr); }},
        {"an unknown banner position",
         [] { return vantrel_ads_show_banner("0", 7, nullptr, nullptr); }},
        {"a null result", [] { return vantrel_stage_cleared_count(nullptr); }},
        {"a null key",
         [] {
             // Left unset, since the null key is refused and nothing reads the result.
             int32_t v;
             return vantrel_remote_get_int(nullptr, 0, &v);
         }},
        {"a null event name",
         [] { return vantrel_analytics_log_event(nullptr, nullptr, nullptr, 0); }},
        {"null parameter lists",
         [] { return vantrel_analytics_log_event("e", nullptr, nullptr, 1); }},
        {"a null callback", [] { return vantrel_consent_on_decided(nullptr, nullptr); }},
        {"a negative frame", [] { return vantrel_tick(-1); }},
        {"a frame of NaN seconds", [] { return vantrel_tick(std::nan("")); }},
    };
    for (const Call& c : bad) {
        EXPECT_EQ(c.call(), VANTREL_ERROR_INVALID_ARGUMENT) << c.name;
        EXPECT_STRNE(vantrel_last_error(), "") << c.name;
    }
    // Starts as "x", so that the empty string expected below shows the call cleared it.
    char small[2] = "x";
    size_t needed = 0;
    // Nothing has been fetched, so the fallback "hello" is the value to be copied.
    EXPECT_EQ(vantrel_remote_get_string("greeting", "hello", small, sizeof small, &needed),
              VANTREL_ERROR_BUFFER_TOO_SMALL);
    // The size includes the terminating zero: 5 letters and 1 zero make 6, too many for the 2
    // bytes given.
    EXPECT_EQ(needed, 6u);
    EXPECT_STREQ(small, "");
    // Exactly the needed size, the smallest buffer that must succeed.
    char fits[6];
    EXPECT_EQ(vantrel_remote_get_string("greeting", "hello", fits, sizeof fits, &needed),
              VANTREL_OK);
    EXPECT_STREQ(fits, "hello");
    // The refused calls, the negative and NaN frames among them, have not stopped the game.
    EXPECT_EQ(vantrel_tick(0.016), VANTREL_OK);
    EXPECT_EQ(vantrel_quit(), VANTREL_OK);
}

TEST_F(HostCInterfaceTest, StageProgressIsSavedAndCounted) {
    ASSERT_EQ(Start(), VANTREL_OK) << vantrel_last_error();
    // No stage is -1 here, so the 0 read next must come from the call.
    vantrel_stage stage{-1, -1, -1};
    ASSERT_EQ(vantrel_stage_current(&stage), VANTREL_OK);
    EXPECT_EQ(stage.stage, 0);
    // Clearing moves on and writes the new current stage into the struct: from stage 0 to stage 1,
    // with one stage counted as cleared.
    ASSERT_EQ(vantrel_stage_clear(&stage), VANTREL_OK);
    EXPECT_EQ(stage.stage, 1);
    int32_t cleared = 0;
    ASSERT_EQ(vantrel_stage_cleared_count(&cleared), VANTREL_OK);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(vantrel_quit(), VANTREL_OK);
}

}  // namespace
