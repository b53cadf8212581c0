// The C interface (vantrel/vantrel.h) over one process-wide GameHost. Every entry catches
// everything: a C++ or Java error becomes a status and a message, never an exception across
// the C boundary.

#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "vantrel/ads/AdManager.h"
#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/core/BannerAdPosition.h"
#include "vantrel/core/category/AdCategory.h"
#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/JavaVm.h"
#include "vantrel/engine/storage/DataAssets.h"
#include "vantrel/host/GameHost.h"
#include "vantrel/host/internal/Lifecycle.h"
#include "vantrel/privacy/GDPRConsentManager.h"
#include "vantrel/remoteconfig/MAXRemoteConfig.h"
#include "vantrel/stages/StageInfoRepository.h"
#include "vantrel/stages/StageProgressInfoRepository.h"
#include "vantrel/stages/StageService.h"
#include "vantrel/vantrel.h"

namespace {

using namespace Vantrel;

// A phase gates the calls: vantrel_start moves it from Idle through Starting to Running, or back
// to Idle when the host cannot be built, and endHost moves it to Quit for good. A typical
// game-facing entry runs its body in guarded; the body gets the host from gameHost, which checks
// phase and thread, then checks its arguments and calls a manager. A throw on the way becomes the
// returned status, with its text kept for vantrel_last_error. The host and the stages built on
// first use live in one KitState. Lifecycle calls from other threads are posted as notes instead
// of touching the host.
enum class Phase { Idle, Starting, Running, Quit };

// A call that fails with a status of its own choosing.
struct StatusError : std::runtime_error {
    // The text travels as the exception's what(), so guarded can hand both parts to fail without
    // knowing which check threw.
    StatusError(vantrel_status status, const std::string& what)
        : std::runtime_error(what), status(status) {}
    vantrel_status status;
};

// The stage service with the player's place in it. `current` is a plain pointer handed out by the
// service and not owned here, so the two are made and dropped together. Once stages() has returned
// this struct, `current` is not null.
struct Stages {
    StageService service;
    const StageInfo* current = nullptr;
};

struct KitState {
    // The one field read without knowing the thread. An acquire load that sees Running also sees
    // the fields written before the release store in vantrel_start.
    std::atomic<Phase> phase{Phase::Idle};
    std::thread::id gameThread;  // written before phase becomes Running
    // Set before the phase becomes Running and reset just before it becomes Quit on the game
    // thread, which is why gameHost can dereference it there without a null check.
    std::unique_ptr<Host::GameHost> host;
    // Empty until the first stage call; see stages().
    std::unique_ptr<Stages> stages;
};

KitState& kit() {
    // A function-local static is constructed once even when several threads make the first call
    // together. Since it is leaked on purpose, the host ends only through endHost, not at process
    // exit.
    static auto* state = new KitState();  // never destroyed: calls may come at exit
    return *state;
}

std::string& lastError() {
    // Each thread has its own text, so a failure on one thread does not overwrite the message
    // another is about to read.
    thread_local std::string text;
    return text;
}

// Returns the status it was given, so a caller can record the message and leave in one statement.
vantrel_status fail(vantrel_status status, std::string message) {
    lastError() = std::move(message);
    return status;
}

// Runs `body` with the errors mapped to statuses.
template <class F>
vantrel_status guarded(F&& body) noexcept {
    // The handlers go from specific to general. StatusError is itself a std::exception, so placed
    // after that handler it would lose its own status and come out as VANTREL_ERROR_FAILED.
    try {
        // Cleared first, so after a call that returns VANTREL_OK from here the thread's text is
        // empty rather than left over from an earlier failure.
        lastError().clear();
        body();
        return VANTREL_OK;
    } catch (const StatusError& e) {
        return fail(e.status, e.what());
    } catch (const Engine::Java::JavaException& e) {
        return fail(VANTREL_ERROR_JAVA, e.what());
    } catch (const std::invalid_argument& e) {
        return fail(VANTREL_ERROR_INVALID_ARGUMENT, e.what());
    } catch (const std::exception& e) {
        return fail(VANTREL_ERROR_FAILED, e.what());
    } catch (...) {
        // Something thrown that is no std::exception has no text to pass on, so a fixed one stands
        // in.
        return fail(VANTREL_ERROR_FAILED, "an unknown error");
    }
}

// Throws unless the phase is Running. Starting counts as not started: a call from another thread,
// or from code run by the host's constructor, gets VANTREL_ERROR_NOT_STARTED until vantrel_start
// has finished. `call` is the C function's name, put at the front of the message.
void requireRunning(const char* call) {
    const Phase phase = kit().phase.load(std::memory_order_acquire);
    if (phase == Phase::Quit)
        throw StatusError(VANTREL_ERROR_QUIT, std::string(call) + ": the kit has quit");
    if (phase != Phase::Running)
        throw StatusError(VANTREL_ERROR_NOT_STARTED,
                          std::string(call) + ": the kit has not started (vantrel_start)");
}

// The game-facing calls: running, and on the game thread.
Host::GameHost& gameHost(const char* call) {
    // The phase comes first because gameThread is a plain field that may be read only once Running
    // has been seen.
    requireRunning(call);
    if (std::this_thread::get_id() != kit().gameThread) {
        throw StatusError(
            VANTREL_ERROR_WRONG_THREAD,
            std::string(call) + ": call it on the game thread (the one that started the kit)");
    }
    return *kit().host;
}

// Throws std::invalid_argument, which guarded turns into VANTREL_ERROR_INVALID_ARGUMENT. Entries
// use it before they write through a caller's pointer.
void requireArgument(const void* pointer, const char* call, const char* name) {
    if (pointer == nullptr)
        throw std::invalid_argument(std::string(call) + ": " + name + " is null");
}

// A missing manager is a status of its own, VANTREL_ERROR_NOT_AVAILABLE, so the game can tell it
// from a wrong argument.
AdManager& ads(const char* call) {
    AdManager* manager = AdManager::Instance();
    if (!manager)
        throw StatusError(VANTREL_ERROR_NOT_AVAILABLE,
                          std::string(call) + ": there is no ad manager");
    return *manager;
}

// The null check must come before the conversion and before loadedCallback, which builds a
// std::string from the same pointer.
AdCategory placementOf(const char* placement, const char* call) {
    requireArgument(placement, call, "placement");
    try {
        return ToAdCategory(placement);
    } catch (const std::exception& e) {
        // Whatever standard exception the conversion throws is rethrown as an invalid argument
        // that names the call and the placement, so an unknown name does not surface as a general
        // failure.
        throw std::invalid_argument(std::string(call) + ": placement \"" + placement +
                                    "\": " + e.what());
    }
}

// Creates the instance on first use, so a getter may be called before vantrel_remote_fetch.
// Callers go through gameHost first, which keeps this check and creation on the game thread.
MAXRemoteConfig& remote() {
    if (MAXRemoteConfig::Instance() == nullptr)
        MAXRemoteConfig::Initialize();
    return *MAXRemoteConfig::Instance();
}

// Builds the stages on the first stage call and returns the same ones until endHost drops them.
Stages& stages(Host::GameHost& host, const char* call) {
    KitState& k = kit();
    if (!k.stages) {
        std::shared_ptr<const StageInfoRepository> catalogue =
            host.Runtime().Assets().Load<StageInfoRepository>("StageCatalogue");
        if (!catalogue) {
            throw StatusError(VANTREL_ERROR_NOT_AVAILABLE,
                              std::string(call) + ": the app has no StageCatalogue asset (" +
                                  host.Runtime().Assets().Describe("StageCatalogue") + ")");
        }
        // Built in a local and stored in the state only when complete. If a step throws or the
        // catalogue is empty, k.stages stays null and the next stage call starts over instead of
        // finding a half-made one.
        auto made = std::make_unique<Stages>();
        made->service = StageService::Create(std::move(catalogue));
        // The starting place comes from the service's restored progress; null here is taken to
        // mean that the catalogue has no stage at all.
        made->current = made->service.RestoreStageInfo();
        if (!made->current) {
            throw StatusError(VANTREL_ERROR_NOT_AVAILABLE,
                              std::string(call) + ": the stage catalogue is empty");
        }
        k.stages = std::move(made);
    }
    return *k.stages;
}

// Copies `text` with its zero into the caller's buffer, or says how much room it needs.
void copyText(const std::string& text, char* buffer, size_t size, size_t* needed,
              const char* call) {
    // Written before the size check, so the caller learns the size on failure as well as on
    // success. A first call with a null buffer and size 0 fails with
    // VANTREL_ERROR_BUFFER_TOO_SMALL but still fills `needed`.
    if (needed)
        *needed = text.size() + 1;
    // The closing zero counts: "abc" has size 3 and needs 4 bytes, so a buffer of 3 is refused.
    // Text is not cut to fit; a buffer that is too small but not empty gets just a zero and reads
    // as empty text.
    if (buffer == nullptr || size < text.size() + 1) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        throw StatusError(
            VANTREL_ERROR_BUFFER_TOO_SMALL,
            std::string(call) + ": the text needs " + std::to_string(text.size() + 1) + " bytes");
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// The values fill vantrel_stage by position, so their order must match its fields: world, level,
// stage. A swap would still build, because the initializer carries no names.
vantrel_stage toC(const StageInfo& info) {
    return {info.Index().World(), info.Index().Level(), info.Index().Stage()};
}

AdLoadCallback loadedCallback(vantrel_ad_loaded_callback on_loaded, void* user,
                              const char* placement) {
    // Without a C callback the result is an empty callback, not a wrapper that would call through
    // null.
    if (!on_loaded)
        return {};
    // The placement is copied because the load may finish after the caller's string is gone. The
    // name handed to on_loaded points into this copy, so the game must copy it to keep it. `user`
    // is passed back as it came and must outlive the callback.
    return [on_loaded, user, name = std::string(placement)](AdCategory, bool loaded) {
        on_loaded(user, name.c_str(), loaded ? 1 : 0);
    };
}

// The host ends on the game thread, with the runtime.
void endHost() {
    // The stages were built from the host's assets, so they go before the host. The phase changes
    // last; from then on requireRunning answers VANTREL_ERROR_QUIT and the null host is not
    // reached.
    KitState& k = kit();
    k.stages.reset();
    k.host.reset();
    k.phase.store(Phase::Quit, std::memory_order_release);
}

// A lifecycle call: applied at once on the game thread, else left as a note for its next tick.
vantrel_status lifecycle(const char* call, Host::detail::LifecycleEvent note,
                         void (Host::GameHost::*apply)()) noexcept {
    return guarded([&] {
        requireRunning(call);
        // Off the game thread the host is left alone, so VANTREL_OK then means that the note was
        // posted, not that the change has happened.
        if (std::this_thread::get_id() == kit().gameThread)
            (kit().host.get()->*apply)();
        else
            Host::detail::PostLifecycle(note);
    });
}

}  // namespace

extern "C" {

// The number built into the library, for comparison with the constant in the header the caller was
// built against. It needs no started kit.
int32_t vantrel_interface_version(void) {
    return VANTREL_C_INTERFACE_VERSION;
}

// The pointer leads into this thread's own string. The next call on the thread that clears or sets
// the text can invalidate it, so copy the text first if it must last.
const char* vantrel_last_error(void) {
    return lastError().c_str();
}

// Returns string literals, which the caller must not free. The switch has no default, so a
// compiler can warn when a new status lacks a case; a number outside the enum falls through to the
// last line.
const char* vantrel_status_name(vantrel_status status) {
    switch (status) {
        case VANTREL_OK:
            return "VANTREL_OK";
        case VANTREL_ERROR_NOT_STARTED:
            return "VANTREL_ERROR_NOT_STARTED";
        case VANTREL_ERROR_QUIT:
            return "VANTREL_ERROR_QUIT";
        case VANTREL_ERROR_ALREADY_STARTED:
            return "VANTREL_ERROR_ALREADY_STARTED";
        case VANTREL_ERROR_WRONG_THREAD:
            return "VANTREL_ERROR_WRONG_THREAD";
        case VANTREL_ERROR_INVALID_ARGUMENT:
            return "VANTREL_ERROR_INVALID_ARGUMENT";
        case VANTREL_ERROR_JAVA:
            return "VANTREL_ERROR_JAVA";
        case VANTREL_ERROR_NOT_AVAILABLE:
            return "VANTREL_ERROR_NOT_AVAILABLE";
        case VANTREL_ERROR_BUFFER_TOO_SMALL:
            return "VANTREL_ERROR_BUFFER_TOO_SMALL";
        case VANTREL_ERROR_FAILED:
            return "VANTREL_ERROR_FAILED";
    }
    return "an unknown vantrel_status";
}

vantrel_status vantrel_start(const vantrel_start_options* options) {
    KitState& k = kit();
    Phase expected = Phase::Idle;
    // One atomic step from Idle to Starting, so of two threads that start at once only one goes
    // on. On failure `expected` receives the phase found: Quit gets its own status, while Starting
    // and Running both count as already started.
    if (!k.phase.compare_exchange_strong(expected, Phase::Starting)) {
        if (expected == Phase::Quit)
            return fail(
                VANTREL_ERROR_QUIT,
                "vantrel_start: the kit has quit in this process (a new launch is a new process)");
        return fail(VANTREL_ERROR_ALREADY_STARTED, "vantrel_start: the kit was started before");
    }
    const vantrel_status status = guarded([&] {
        Host::HostOptions host;
        // Null options, and each field left null or 0, keep the default that HostOptions carries.
        if (options) {
            if (options->activity)
                host.activity = Engine::Java::JavaObject::Wrap(options->activity);
            if (options->data_directory)
                host.dataDirectory = options->data_directory;
            if (options->asset_folder)
                host.assetRoot = options->asset_folder;
            if (options->sound_device != 0)
                host.audioOutput = Engine::AudioOutputChoice::Device;
        }
        // The calling thread becomes the game thread. It is recorded before the host is built, and
        // other threads read it only after they have seen Running.
        k.gameThread = std::this_thread::get_id();
        k.host = std::make_unique<Host::GameHost>(std::move(host));
    });
    if (status != VANTREL_OK) {
        // Nothing started: a later start may try again.
        k.host.reset();
        // Idle comes after the reset, so the old host is gone before another start can pass the
        // exchange above. The message from guarded stays in place for the caller.
        k.phase.store(Phase::Idle, std::memory_order_release);
        return status;
    }
    // Publishes the thread id and the host: a thread whose acquire load sees Running sees both.
    k.phase.store(Phase::Running, std::memory_order_release);
    return VANTREL_OK;
}

vantrel_status vantrel_start_report(int32_t* failures, char* buffer, size_t size, size_t* needed) {
    return guarded([&] {
        const KitStartResult& result = gameHost("vantrel_start_report").StartResult();
        // Set before the text is copied, so the count arrives even when the buffer is too small.
        // Each of the two counts and the buffer may be null, though a null buffer still gives
        // VANTREL_ERROR_BUFFER_TOO_SMALL.
        if (failures)
            *failures = static_cast<int32_t>(result.failures.size());
        copyText(result.ToString(), buffer, size, needed, "vantrel_start_report");
    });
}

vantrel_status vantrel_tick(double seconds) {
    bool quit = false;
    const vantrel_status status = guarded([&] {
        Host::GameHost& host = gameHost("vantrel_tick");
        // Written as a negation so that NaN is refused too: every comparison with NaN is false,
        // and `seconds < 0` would let it through. Zero is allowed.
        if (!(seconds >= 0))
            throw std::invalid_argument("vantrel_tick: the frame's seconds must be 0 or more");
        // Tick gives false when the app is to end. That is only noted here; the host is destroyed
        // below, after its Tick has returned.
        quit = !host.Tick(seconds);
    });
    if (status != VANTREL_OK)
        return status;
    if (quit) {
        // The tick that ends the app reports VANTREL_ERROR_QUIT itself, so a frame loop can stop
        // on the first status that is not VANTREL_OK.
        endHost();
        return fail(VANTREL_ERROR_QUIT, "vantrel_tick: the app has quit");
    }
    return VANTREL_OK;
}

vantrel_status vantrel_pause(void) {
    return lifecycle("vantrel_pause", Host::detail::LifecycleEvent::Pause, &Host::GameHost::Pause);
}

vantrel_status vantrel_resume(void) {
    return lifecycle("vantrel_resume", Host::detail::LifecycleEvent::Resume,
                     &Host::GameHost::Resume);
}

vantrel_status vantrel_focus(int32_t has_focus) {
    // Does not go through lifecycle() because SetFocus takes an argument, while that helper takes
    // a method without one. Here the flag also picks between two notes.
    return guarded([&] {
        requireRunning("vantrel_focus");
        if (std::this_thread::get_id() == kit().gameThread) {
            kit().host->SetFocus(has_focus != 0);
        } else {
            Host::detail::PostLifecycle(has_focus ? Host::detail::LifecycleEvent::FocusGained
                                                  : Host::detail::LifecycleEvent::FocusLost);
        }
    });
}

vantrel_status vantrel_quit(void) {
    // This return skips guarded, so the thread's last error text stays as it was. Quitting before
    // a start is different: it fails with VANTREL_ERROR_NOT_STARTED.
    if (kit().phase.load(std::memory_order_acquire) == Phase::Quit)
        return VANTREL_OK;  // quitting twice is harmless
    return guarded([&] {
        requireRunning("vantrel_quit");
        if (std::this_thread::get_id() == kit().gameThread) {
            kit().host->Quit();
            endHost();
        } else {
            // The phase stays Running after this; only the game thread ends the host, so calls may
            // still succeed for a while.
            Host::detail::PostLifecycle(Host::detail::LifecycleEvent::Destroy);
        }
    });
}

vantrel_status vantrel_is_paused(int32_t* paused) {
    return guarded([&] {
        Host::GameHost& host = gameHost("vantrel_is_paused");
        requireArgument(paused, "vantrel_is_paused", "paused");
        *paused = host.Paused() ? 1 : 0;
    });
}

vantrel_status vantrel_ads_show_banner(const char* placement, int32_t position,
                                       vantrel_ad_loaded_callback on_loaded, void* user) {
    return guarded([&] {
        gameHost("vantrel_ads_show_banner");
        const AdCategory category = placementOf(placement, "vantrel_ads_show_banner");
        // Checked before the manager is touched, so an unknown position starts no load. It also
        // lets the choice below treat whatever is not top as bottom.
        if (position != VANTREL_BANNER_TOP && position != VANTREL_BANNER_BOTTOM)
            throw std::invalid_argument("vantrel_ads_show_banner: unknown banner position");
        AdManager& manager = ads("vantrel_ads_show_banner");
        manager.LoadBannerAd(category, loadedCallback(on_loaded, user, placement));
        manager.SetBannerAdPosition(category, position == VANTREL_BANNER_TOP
                                                  ? BannerAdPosition::Top
                                                  : BannerAdPosition::Bottom);
        manager.ShowBannerAd(category);
    });
}

vantrel_status vantrel_ads_hide_banner(const char* placement) {
    return guarded([&] {
        gameHost("vantrel_ads_hide_banner");
        // The manager is looked up before the placement is checked, so with no ad manager a bad
        // placement gives VANTREL_ERROR_NOT_AVAILABLE.
        ads("vantrel_ads_hide_banner")
            .HideBannerAd(placementOf(placement, "vantrel_ads_hide_banner"));
    });
}

vantrel_status vantrel_ads_load_interstitial(const char* placement,
                                             vantrel_ad_loaded_callback on_loaded, void* user) {
    return guarded([&] {
        gameHost("vantrel_ads_load_interstitial");
        const AdCategory category = placementOf(placement, "vantrel_ads_load_interstitial");
        ads("vantrel_ads_load_interstitial")
            .LoadInterstitialAd(category, loadedCallback(on_loaded, user, placement));
    });
}

vantrel_status vantrel_ads_is_interstitial_loaded(const char* placement, int32_t* loaded) {
    return guarded([&] {
        gameHost("vantrel_ads_is_interstitial_loaded");
        requireArgument(loaded, "vantrel_ads_is_interstitial_loaded", "loaded");
        // If this or the lookup after it throws, `*loaded` keeps the caller's value; read it only
        // after VANTREL_OK.
        const AdCategory category = placementOf(placement, "vantrel_ads_is_interstitial_loaded");
        *loaded =
            ads("vantrel_ads_is_interstitial_loaded").IsInterstitialAdLoaded(category) ? 1 : 0;
    });
}

vantrel_status vantrel_ads_show_interstitial(const char* placement,
                                             vantrel_ad_closed_callback on_closed, void* user) {
    return guarded([&] {
        gameHost("vantrel_ads_show_interstitial");
        const AdCategory category = placementOf(placement, "vantrel_ads_show_interstitial");
        AdShowCallback closed;
        if (on_closed) {
            closed = [on_closed, user, name = std::string(placement)](AdCategory, bool shown) {
                // The C callback type is shared with rewarded ads, and an interstitial has no
                // reward, so the last argument is 0.
                on_closed(user, name.c_str(), shown ? 1 : 0, 0);
            };
        }
        ads("vantrel_ads_show_interstitial").ShowInterstitial(category, std::move(closed));
    });
}

vantrel_status vantrel_ads_load_rewarded(const char* placement,
                                         vantrel_ad_loaded_callback on_loaded, void* user) {
    return guarded([&] {
        gameHost("vantrel_ads_load_rewarded");
        const AdCategory category = placementOf(placement, "vantrel_ads_load_rewarded");
        ads("vantrel_ads_load_rewarded")
            .LoadRewardBasedVideoAd(category, loadedCallback(on_loaded, user, placement));
    });
}

vantrel_status vantrel_ads_is_rewarded_loaded(const char* placement, int32_t* loaded) {
    return guarded([&] {
        gameHost("vantrel_ads_is_rewarded_loaded");
        requireArgument(loaded, "vantrel_ads_is_rewarded_loaded", "loaded");
        const AdCategory category = placementOf(placement, "vantrel_ads_is_rewarded_loaded");
        *loaded =
            ads("vantrel_ads_is_rewarded_loaded").IsRewardBasedVideoAdLoaded(category) ? 1 : 0;
    });
}

vantrel_status vantrel_ads_show_rewarded(const char* placement,
                                         vantrel_ad_closed_callback on_closed, void* user) {
    return guarded([&] {
        gameHost("vantrel_ads_show_rewarded");
        const AdCategory category = placementOf(placement, "vantrel_ads_show_rewarded");
        VideoAdShowCallback closed;
        if (on_closed) {
            closed = [on_closed, user, name = std::string(placement)](AdCategory, bool shown,
                                                                      bool rewarded) {
                // `shown` and `rewarded` are passed on separately; an ad that was shown need not
                // have earned the reward.
                on_closed(user, name.c_str(), shown ? 1 : 0, rewarded ? 1 : 0);
            };
        }
        ads("vantrel_ads_show_rewarded").ShowRewardBasedVideoAd(category, std::move(closed));
    });
}

vantrel_status vantrel_consent_status(int32_t* status) {
    return guarded([&] {
        gameHost("vantrel_consent_status");
        requireArgument(status, "vantrel_consent_status", "status");
        *status = static_cast<int32_t>(GDPRConsentManager::GetSavedData());
    });
}

vantrel_status vantrel_consent_on_decided(vantrel_consent_callback on_decided, void* user) {
    return guarded([&] {
        gameHost("vantrel_consent_on_decided");
        // Required here, while the ad callbacks may be null: registering is all this call does.
        // The cast is needed because a function pointer does not convert to const void* by itself.
        requireArgument(reinterpret_cast<const void*>(on_decided), "vantrel_consent_on_decided",
                        "on_decided");
        GDPRConsentManager::RegisterConsentedCallback(
            [on_decided, user](bool granted) { on_decided(user, granted ? 1 : 0); });
    });
}

vantrel_status vantrel_analytics_log_event(const char* name, const char* const* keys,
                                           const char* const* values, size_t count) {
    return guarded([&] {
        gameHost("vantrel_analytics_log_event");
        requireArgument(name, "vantrel_analytics_log_event", "name");
        // With a count of 0 both arrays may be null, for an event without parameters.
        if (count > 0) {
            requireArgument(keys, "vantrel_analytics_log_event", "keys");
            requireArgument(values, "vantrel_analytics_log_event", "values");
        }
        std::vector<AnalyticsParameter> parameters;
        parameters.reserve(count);
        // Pairs are checked and copied before anything is logged. With three pairs and a null
        // second value, the call fails and no part of the event is sent.
        for (size_t i = 0; i < count; ++i) {
            requireArgument(keys[i], "vantrel_analytics_log_event", "a key");
            requireArgument(values[i], "vantrel_analytics_log_event", "a value");
            parameters.emplace_back(std::string(keys[i]), std::string(values[i]));
        }
        AnalyticsManager* analytics = AnalyticsManager::Instance();
        if (!analytics) {
            throw StatusError(VANTREL_ERROR_NOT_AVAILABLE,
                              "vantrel_analytics_log_event: there is no analytics manager");
        }
        analytics->LogEvent(name, std::move(parameters));
    });
}

vantrel_status vantrel_remote_fetch(void) {
    return guarded([&] {
        gameHost("vantrel_remote_fetch");
        remote().LoadVariables();
    });
}

vantrel_status vantrel_remote_deliveries(int32_t* deliveries) {
    return guarded([&] {
        gameHost("vantrel_remote_deliveries");
        requireArgument(deliveries, "vantrel_remote_deliveries", "deliveries");
        *deliveries = static_cast<int32_t>(remote().GetFetchRecord().updates);
    });
}

vantrel_status vantrel_remote_is_fetched(int32_t* fetched) {
    return guarded([&] {
        gameHost("vantrel_remote_is_fetched");
        requireArgument(fetched, "vantrel_remote_is_fetched", "fetched");
        *fetched = remote().IsFetchedRemoteData() ? 1 : 0;
    });
}

vantrel_status vantrel_remote_get_bool(const char* key, int32_t fallback, int32_t* value) {
    return guarded([&] {
        gameHost("vantrel_remote_get_bool");
        requireArgument(key, "vantrel_remote_get_bool", "key");
        requireArgument(value, "vantrel_remote_get_bool", "value");
        *value = remote().GetBoolVariable(key, fallback != 0) ? 1 : 0;
    });
}

vantrel_status vantrel_remote_get_int(const char* key, int32_t fallback, int32_t* value) {
    return guarded([&] {
        gameHost("vantrel_remote_get_int");
        requireArgument(key, "vantrel_remote_get_int", "key");
        requireArgument(value, "vantrel_remote_get_int", "value");
        *value = remote().GetIntVariable(key, fallback);
    });
}

vantrel_status vantrel_remote_get_double(const char* key, double fallback, double* value) {
    return guarded([&] {
        gameHost("vantrel_remote_get_double");
        requireArgument(key, "vantrel_remote_get_double", "key");
        requireArgument(value, "vantrel_remote_get_double", "value");
        *value = remote().GetDoubleVariable(key, fallback);
    });
}

vantrel_status vantrel_remote_get_string(const char* key, const char* fallback, char* buffer,
                                         size_t size, size_t* needed) {
    return guarded([&] {
        gameHost("vantrel_remote_get_string");
        requireArgument(key, "vantrel_remote_get_string", "key");
        // A null fallback reads as empty text. The variable is read anew on each call, so a value
        // that grew between the sizing call and the copy is reported as too small again.
        copyText(remote().GetStringVariable(key, fallback ? fallback : ""), buffer, size, needed,
                 "vantrel_remote_get_string");
    });
}

vantrel_status vantrel_stage_current(vantrel_stage* stage) {
    return guarded([&] {
        Host::GameHost& host = gameHost("vantrel_stage_current");
        requireArgument(stage, "vantrel_stage_current", "stage");
        *stage = toC(*stages(host, "vantrel_stage_current").current);
    });
}

vantrel_status vantrel_stage_clear(vantrel_stage* next) {
    return guarded([&] {
        Host::GameHost& host = gameHost("vantrel_stage_clear");
        Stages& s = stages(host, "vantrel_stage_clear");
        // Progress is saved before the next stage is looked up. When there is none, the call fails
        // but the clear has been handed to the service, and `current` stays on the same stage.
        s.service.SaveProgress(*s.current);
        const StageInfo* following = s.service.NextStageInfo(*s.current);
        if (!following)
            throw StatusError(VANTREL_ERROR_FAILED, "vantrel_stage_clear: no stage to go on with");
        s.current = following;
        // `next` is optional; the move to the following stage has already happened and
        // vantrel_stage_current reports it too.
        if (next)
            *next = toC(*following);
    });
}

vantrel_status vantrel_stage_cleared_count(int32_t* count) {
    return guarded([&] {
        Host::GameHost& host = gameHost("vantrel_stage_cleared_count");
        requireArgument(count, "vantrel_stage_cleared_count", "count");
        *count = stages(host, "vantrel_stage_cleared_count").service.Progress()->Count();
    });
}

}  // extern "C"
