// The sample game: a game thread of its own starts the kit, plays a short session through the
// kit's C interface and ticks until the Activity goes. What it does, in order:
//   consent (the dialog in the EEA on a first launch; the saved answer later), a banner at the
//   bottom, a stage played and saved, an interstitial at the break, a rewarded video to
//   continue, an analytics event, the remote variables fetched and read typed; then it runs
//   until the Activity pauses, resumes and is destroyed.
// Each step prints one line ("sample: ..."), which is what the desktop host test reads.

#include "SampleGame.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <thread>

#include "vantrel/vantrel.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// What the game shows; the Activity reads it (SampleActivity.gameState).
enum class GameState : jint {
    NotStarted = 0,
    Playing = 1,
    Played = 2,
    Paused = 3,
    Resumed = 4,
    Ended = 5,
    Failed = 6
};
std::atomic<GameState> state{GameState::NotStarted};
std::atomic<bool> running{false};

__attribute__((format(printf, 1, 2))) void say(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::printf("sample: ");
    std::vprintf(format, args);
    std::printf("\n");
    std::fflush(stdout);
    va_end(args);
}

bool ok(vantrel_status status, const char* what) {
    if (status == VANTREL_OK)
        return true;
    say("%s failed: %s (%s)", what, vantrel_status_name(status), vantrel_last_error());
    return false;
}

// One frame; false once the app has quit.
bool frame() {
    const vantrel_status status = vantrel_tick(kFrameSeconds);
    if (status == VANTREL_ERROR_QUIT)
        return false;
    ok(status, "vantrel_tick");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

// Ticks until `done` holds (or the app quits, or ten seconds of frames pass).
bool tickUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
        if (done())
            return true;
        if (!frame())
            return false;
    }
    return done();
}

struct AdAnswer {
    std::atomic<int> answers{0};
    std::atomic<int> loaded{0};
    std::atomic<int> shown{0};
    std::atomic<int> rewarded{0};
};

void onLoaded(void* user, const char*, int32_t loaded) {
    auto* answer = static_cast<AdAnswer*>(user);
    answer->loaded = loaded;
    ++answer->answers;
}

void onClosed(void* user, const char*, int32_t shown, int32_t rewarded) {
    auto* answer = static_cast<AdAnswer*>(user);
    answer->shown = shown;
    answer->rewarded = rewarded;
    ++answer->answers;
}

void onDecided(void* user, int32_t granted) {
    *static_cast<std::atomic<int>*>(user) = granted ? 1 : 0;
}

void play() {
    pthread_setname_np(pthread_self(), "sample-game");
    state = GameState::Playing;
    // The activity, its files folder and its package's assets: all from VantrelHost.onCreate.
    if (!ok(vantrel_start(nullptr), "vantrel_start")) {
        state = GameState::Failed;
        return;
    }
    int32_t cleared = 0, consent = 0;
    vantrel_stage stage{};
    ok(vantrel_stage_cleared_count(&cleared), "vantrel_stage_cleared_count");
    ok(vantrel_consent_status(&consent), "vantrel_consent_status");
    ok(vantrel_stage_current(&stage), "vantrel_stage_current");
    say("started; %d stage(s) cleared before, saved consent %d, playing %d-%d-%d", cleared, consent,
        stage.world, stage.level, stage.stage);

    std::atomic<int> decided{-1};
    ok(vantrel_consent_on_decided(&onDecided, &decided), "vantrel_consent_on_decided");
    if (tickUntil([&] { return decided >= 0; }))
        say("consent decided: %s", decided == 1 ? "granted" : "refused");

    AdAnswer banner;
    ok(vantrel_ads_show_banner("0", VANTREL_BANNER_BOTTOM, &onLoaded, &banner),
       "vantrel_ads_show_banner");
    if (tickUntil([&] { return banner.answers > 0; }))
        say("banner loaded: %d", banner.loaded.load());

    // A stage played: a few seconds of frames, then saved.
    for (int i = 0; i < 30 && frame(); ++i) {
    }
    ok(vantrel_stage_clear(&stage), "vantrel_stage_clear");
    const char* keys[] = {"stage"};
    const char* values[] = {"1"};
    ok(vantrel_analytics_log_event("stage_clear", keys, values, 1), "vantrel_analytics_log_event");
    say("stage saved; next %d-%d-%d", stage.world, stage.level, stage.stage);

    // The break: an interstitial once it has loaded (the kit loads it by itself).
    int32_t ready = 0;
    tickUntil(
        [&] { return vantrel_ads_is_interstitial_loaded("2", &ready) == VANTREL_OK && ready; });
    AdAnswer interstitial;
    ok(vantrel_ads_show_interstitial("2", &onClosed, &interstitial),
       "vantrel_ads_show_interstitial");
    if (tickUntil([&] { return interstitial.answers > 0; }))
        say("interstitial closed: shown %d", interstitial.shown.load());

    // A rewarded video to continue.
    tickUntil([&] { return vantrel_ads_is_rewarded_loaded("4", &ready) == VANTREL_OK && ready; });
    AdAnswer video;
    ok(vantrel_ads_show_rewarded("4", &onClosed, &video), "vantrel_ads_show_rewarded");
    if (tickUntil([&] { return video.answers > 0; }))
        say("rewarded video closed: shown %d, rewarded %d", video.shown.load(),
            video.rewarded.load());
    ok(vantrel_stage_clear(&stage), "vantrel_stage_clear");
    say("stage saved; next %d-%d-%d", stage.world, stage.level, stage.stage);

    // Remote variables, read typed.
    ok(vantrel_remote_fetch(), "vantrel_remote_fetch");
    int32_t delivered = 0, fetched = 0;
    tickUntil([&] { return vantrel_remote_deliveries(&delivered) == VANTREL_OK && delivered > 0; });
    ok(vantrel_remote_is_fetched(&fetched), "vantrel_remote_is_fetched");
    int32_t lives = 0;
    char greeting[64] = "";
    ok(vantrel_remote_get_int("lives", 3, &lives), "vantrel_remote_get_int");
    ok(vantrel_remote_get_string("greeting", "hello", greeting, sizeof greeting, nullptr),
       "vantrel_remote_get_string");
    say("remote variables fetched %d: lives %d, greeting \"%s\"", fetched, lives, greeting);

    state = GameState::Played;
    // The rest of the session: the player leaves the app and comes back, then closes it.
    int32_t paused = 0;
    bool sawPause = false;
    while (frame()) {
        if (vantrel_is_paused(&paused) != VANTREL_OK)
            break;
        if (paused && !sawPause) {
            sawPause = true;
            state = GameState::Paused;
            say("paused");
        } else if (!paused && sawPause && state == GameState::Paused) {
            state = GameState::Resumed;
            say("resumed");
        }
    }
    // The Activity went: the kit has quit (and saved); quitting again is harmless.
    say("quit; a second quit answers %s", vantrel_status_name(vantrel_quit()));
    state = GameState::Ended;
}

void JNICALL nativeStartGame(JNIEnv*, jclass) {
    bool expected = false;
    if (!running.compare_exchange_strong(expected, true))
        return;  // one game thread per process
    std::thread(play).detach();
}

jint JNICALL nativeGameState(JNIEnv*, jclass) {
    return static_cast<jint>(state.load());
}

}  // namespace

bool RegisterSampleGameNatives(JNIEnv* env) {
    jclass activity = env->FindClass("com/vantrel/sample/SampleActivity");
    if (activity == nullptr)
        return false;
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeStartGame"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativeStartGame)},
        {const_cast<char*>("nativeGameState"), const_cast<char*>("()I"),
         reinterpret_cast<void*>(&nativeGameState)},
    };
    const bool bound = env->RegisterNatives(activity, methods, 2) == JNI_OK;
    env->DeleteLocalRef(activity);
    return bound;
}
