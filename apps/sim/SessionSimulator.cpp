/*
 * Boots the kit on a runtime with a virtual clock, drives it through a scripted session and writes
 * the report as it goes. RunSession prepares the log sink, the start-up hooks and the analytics
 * capture before it builds the runtime, because start-up itself is part of what gets reported.
 * After that it ticks frames, clears stages, requests ads, pauses, resumes and quits, and a failed
 * step sets the exit code without ending the session. The sink files Info lines under the phase
 * current at the time, and the closing receiver table looks them up by receiver name.
 */
#include "apps/sim/SessionSimulator.h"

#include <fmt/format.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "ads/AdManager.h"
#include "ads/MAXAdsModule.h"
#include "analytics/FirebaseAnalyticsPlugin_Stub.h"
#include "core/AppConfig.h"
#include "core/ManagerBase.h"
#include "core/ManagersBehaviour.h"
#include "core/startup/KitStartup.h"
#include "engine/DataAssets.h"
#include "engine/EngineLog.h"
#include "engine/Injection.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/TypeName.h"
#include "engine/java/Java.h"
#include "privacy/GDPRConsentManager.h"
#include "stages/StageService.h"
#include "testing/android/SimulatedDevice.h"

namespace Vantrel::Sim {

// A receiver of the simulator's own: it hears the lifecycle like every service does and
// keeps a timeline of it for the report.
class SessionProbe final : public SimpleManagerBase<SessionProbe> {
public:
    // Each lifecycle event adds one entry, so a session with one pause, one resume and one quit
    // leaves exactly three; RunSession checks that number at the end.
    void OnPause() override { note("pause"); }
    void OnResume() override { note("resume"); }
    void OnQuit() override { note("quit"); }

    // Public because RunSession reads it directly after Quit, while the runtime still exists.
    std::vector<std::string> timeline;

private:
    // Stamps the entry with the clock of the current runtime, so a runtime must exist whenever an
    // event arrives.
    void note(const char* what) {
        const Engine::Runtime& rt = Engine::Runtime::Require();
        timeline.push_back(
            fmt::format("{:>7.3f} s  frame {:>5}  {}", rt.RealTime(), rt.FrameCount(), what));
    }
};

namespace {

void play(Engine::Runtime& rt, double seconds, double frame) {
    // Adding 0.5 before the cast rounds to the nearest whole frame: 3.0 s at 1/60 s gives 180 even
    // if the division lands slightly below it, where plain truncation would give 179. Zero seconds
    // gives no tick. The frame length must be above zero.
    const auto frames = static_cast<long>(seconds / frame + 0.5);
    for (long i = 0; i < frames; ++i)
        rt.Tick(frame);
}

// The simulated device, when this build embeds a JVM: the kit then runs its Android plugins
// against the device's doubles.
std::optional<Testing::Android::SimulatedDevice> startDevice(std::ostream& report) {
    // A build without a JVM returns empty and writes nothing to the report; a JVM that fails to
    // start does leave a line there.
    if (!Engine::Java::HasEmbeddedVmSupport())
        return std::nullopt;
    try {
        // The VM has to run before the doubles are installed into it. An exception from either
        // step ends in the handler below, so the session goes on without a device.
        Testing::Android::SimulatedDevice::StartVm();
        return Testing::Android::SimulatedDevice::Install();
    } catch (const std::exception& e) {
        report << "simulated device unavailable, the kit takes its stubs: " << e.what() << "\n";
        return std::nullopt;
    }
}

// What reached Firebase during start-up: the double's journal with the JVM, else what the
// stub plugin was handed.
void reportAnalytics(const std::optional<Testing::Android::SimulatedDevice>& device,
                     const std::vector<std::string>& stubCalls, std::ostream& report) {
    // Only one of the two sources is printed: with a device the stub's calls are left out, even if
    // the journal has no Firebase entry.
    if (device) {
        report << "analytics calls that reached the Firebase double:\n";
        for (const Testing::Android::JournalEntry& e : device->Journal()) {
            // The journal is filtered by exact class name, so entries of other classes do not
            // appear under this heading.
            if (e.className == "com.google.firebase.analytics.FirebaseAnalytics")
                report << fmt::format("  {}  [{}]\n", e.line, e.thread);
        }
        return;
    }
    report << "analytics calls that reached the Firebase stub:\n";
    for (const std::string& call : stubCalls)
        report << "  " << call << "\n";
}

// Composes the stage service as a game does, resumes after the furthest cleared stage and
// clears `count` stages; the saved progress makes the next run resume where this one stops.
bool playStages(Engine::Runtime& rt, int count, std::ostream& report) {
    const auto catalogue = rt.Assets().Load<StageInfoRepository>("StageCatalogue");
    // Without the catalogue there is nothing to resume in, so this returns before the progress is
    // touched, and RunSession ends with exit code 1.
    if (!catalogue) {
        report << "stages: the StageCatalogue asset is missing\n";
        return false;
    }
    const auto progress = StageProgressInfoRepository::GetOrCreate();
    Engine::InjectionContainer container;
    // Both repositories must be bound before InjectInto, which hands them to the service. The same
    // progress object is kept here, so the counts below reflect what the service saves.
    container.Bind(catalogue).Bind(progress);
    StageService service;
    container.InjectInto(service);

    const StageInfo* stage = service.RestoreStageInfo();
    report << fmt::format("stages: {} of {} cleared before this run, resuming at {}\n",
                          progress->Count(), catalogue->StageInfos().size(),
                          stage ? stage->Index().ToString() : "no stage");
    // Ends after `count` stages or as soon as there is no next one: with a count of 3 and two
    // stages left, two are cleared.
    for (int i = 0; i < count && stage; ++i) {
        service.SaveProgress(*stage);
        report << "  cleared " << stage->Index() << "\n";
        stage = service.NextStageInfo(*stage);
    }
    // Empty while no stage has been saved, which the report shows as "none".
    const std::optional<IndexInfo> furthest = progress->MaxIndexOfWorld();
    report << fmt::format("  saved progress: {} cleared, furthest {}\n", progress->Count(),
                          furthest ? furthest->ToString() : "none");
    report << "  stored: " << rt.Store().GetString(StageProgressInfoRepository::SaveKey) << "\n";
    // False when no stage remains after the last one cleared, even if all `count` stages were
    // cleared; RunSession turns this into exit code 1.
    return stage != nullptr;
}

// Joins the categories' integer values: 0 and 2 become "0, 2", and an empty list becomes "none".
std::string placements(const std::vector<AdCategory>& categories) {
    std::string text;
    for (AdCategory c : categories)
        text += (text.empty() ? "" : ", ") + std::to_string(static_cast<int>(c));
    return text.empty() ? "none" : text;
}

// The game's ad requests, through the ad manager: a banner at the bottom, an interstitial
// between stages and a rewarded video; what each request got back, and the load failures the
// listeners heard while the session played on (automatic reloads included).
bool playAds(Engine::Runtime& rt, double seconds, double frame, std::ostream& report) {
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        report << "ads: there is no ad manager\n";
        return false;
    }
    // No request is made before initialisation; the early return makes the session's exit code 1.
    if (!ads->IsInitialized()) {
        report << "ads: the ad manager waits for the consent decision\n";
        return false;
    }
    const std::vector<AdCategory> banners = ads->Module->GetAdCategories(AdType::BannerView);
    const std::vector<AdCategory> interstitials =
        ads->Module->GetAdCategories(AdType::Interstitial);
    const std::vector<AdCategory> videos = ads->Module->GetAdCategories(AdType::RewardBasedVideo);
    // The cast gives null for any other module type, and the plugin line is then left out.
    if (const auto* module = dynamic_cast<const MAXAdsModule*>(ads->Module))
        report << "ads: plugin served: " << Engine::FullTypeName(typeid(module->Plugin())) << "\n";
    report << fmt::format("ads: placements: banners {}; interstitials {}; rewarded videos {}\n",
                          placements(banners), placements(interstitials), placements(videos));

    // Results may come back on the SDK's thread.
    std::mutex mutex;
    std::vector<std::string> results;
    auto note = [&](std::string line) {
        std::lock_guard lock(mutex);
        results.push_back(std::move(line));
    };
    // Indexed by the integer value of AdType, and the summary reads slot 0 as banners, 1 as
    // interstitials and 2 as rewarded videos. A type with a value of 3 or more would need a larger
    // array. The counters are atomic because failures may be heard on another thread.
    std::atomic<int> failed[3] = {0, 0, 0};
    auto countFailures = [&failed](AdListener& listener, AdType type) {
        return listener.OnAdFailedToLoad.Subscribe(
            [&failed, type](AdCategory, const std::string&) { ++failed[static_cast<int>(type)]; });
    };
    // Subscribed ahead of the requests, so a failure of the very first load is counted too.
    const auto bannerToken = countFailures(ads->BannerAdListener, AdType::BannerView);
    const auto interstitialToken = countFailures(ads->InterstitialAdListener, AdType::Interstitial);
    const auto videoToken =
        countFailures(ads->RewardBasedVideoAdListener, AdType::RewardBasedVideo);

    auto text = [](AdCategory c) { return std::to_string(static_cast<int>(c)); };
    // For each ad type only the first category is requested, and a type without categories is
    // skipped.
    if (!banners.empty()) {
        const AdCategory banner = banners.front();
        ads->LoadBannerAd(banner, [&, text](AdCategory c, bool loaded) {
            note(fmt::format("banner {}: loaded {}", text(c), loaded));
        });
        ads->SetBannerAdPosition(banner, BannerAdPosition::Bottom);
        ads->ShowBannerAd(banner);
    }
    if (!interstitials.empty()) {
        ads->ShowInterstitial(interstitials.front(), [&, text](AdCategory c, bool shown) {
            note(fmt::format("interstitial {}: shown {}", text(c), shown));
        });
    }
    if (!videos.empty()) {
        ads->ShowRewardBasedVideoAd(videos.front(), [&, text](AdCategory c, bool shown,
                                                              bool rewarded) {
            note(fmt::format("rewarded video {}: shown {}, rewarded {}", text(c), shown, rewarded));
        });
    }
    // Advances the clock so that delayed answers and reloads can arrive before the results are
    // printed.
    play(rt, seconds, frame);

    // The subscribed handlers hold a reference to `failed`, so they must be removed before this
    // function returns.
    ads->BannerAdListener.OnAdFailedToLoad.Unsubscribe(bannerToken);
    ads->InterstitialAdListener.OnAdFailedToLoad.Unsubscribe(interstitialToken);
    ads->RewardBasedVideoAdListener.OnAdFailedToLoad.Unsubscribe(videoToken);
    {
        std::lock_guard lock(mutex);
        for (const std::string& line : results)
            report << "  " << line << "\n";
    }
    report << fmt::format(
        "  load failures heard over {:.1f} s: banners {}, interstitials {}, rewarded videos {}\n",
        seconds, failed[0].load(), failed[1].load(), failed[2].load());
    // True means the requests were made, not that an ad was shown; load failures are reported but
    // do not affect the exit code.
    return true;
}

}  // namespace

int RunSession(const SessionOptions& options, std::ostream& report) {
    // Seeded before the runtime starts, so random draws during start-up repeat for the same seed
    // as well.
    Engine::Random::InitState(options.seed);

    // What the dispatcher writes to the engine log shows who heard each event.
    std::map<std::string, std::vector<std::string>> heard;
    // The sink reads this by reference, so it has to be set before each lifecycle call whose log
    // lines it should label.
    std::string phase = "start-up";
    Engine::EngineLog::SetConsoleOutput(false);
    const auto sink =
        Engine::EngineLog::AddSink([&](Engine::LogLevel level, std::string_view text) {
            // Info lines are kept for the receiver table and not printed; lines of other levels go
            // straight into the report.
            if (level == Engine::LogLevel::Info) {
                heard[std::string(text)].push_back(phase);
            } else {
                report << "  [" << Engine::ToString(level) << "] " << text << "\n";
            }
        });

    Engine::RuntimeOptions ro;
    ro.dataDirectory = options.dataDirectory;
    ro.assetRoot = options.assetRoot;
    // Ticks of 100 ns counted from the year 1: 739616 days times 864000000000 ticks a day. The
    // fixed start gives each run the same virtual date.
    ro.virtualUtcStartTicks = 639028224000000000LL;  // 2026-01-01T00:00:00Z
    ro.startupHooks = KitStartupHooks();
    ro.startupHooks.push_back({"session probe", [] { SessionProbe::Initialize(); }});

    // Declared outside the runtime's block, so the device outlives the runtime that uses it.
    const std::optional<Testing::Android::SimulatedDevice> device = startDevice(report);
    std::mutex stubMutex;
    std::vector<std::string> stubCalls;
    // Subscribed before Start, otherwise the calls made during start-up would be missed.
    const auto stubToken =
        FirebaseAnalyticsPlugin_Stub::Calls().Subscribe([&](const std::string& c) {
            std::lock_guard lock(stubMutex);
            stubCalls.push_back(c);
        });
    // Keeps this text until the callback runs; the consent line shows whatever is known right
    // after Start.
    std::string consent = "not decided yet";
    ro.startupHooks.push_back(
        {"consent probe", [&consent] {
             GDPRConsentManager::RegisterConsentedCallback([&consent](bool s) {
                 const Engine::Runtime& rt = Engine::Runtime::Require();
                 consent =
                     fmt::format("{} (at {:.3f} s, frame {})", s, rt.RealTime(), rt.FrameCount());
             });
         }});

    int exitCode = 0;
    {
        // The inner block destroys the runtime before the subscription and the sink are removed,
        // so anything logged during its teardown still reaches them.
        Engine::Runtime rt(ro);
        if (device)
            device->FollowRuntimeClock(rt);  // the SDK doubles' delays run on the session's clock
        report << "Vantrel session simulator\n";
        rt.Start();
        const auto& app = rt.Application();
        report << fmt::format("start-up: vsync {}, target {} fps, multi-touch {}\n", app.vSyncCount,
                              app.targetFrameRate, app.multiTouchEnabled ? "on" : "off");
        std::string source = "consent handling off";
        // Three outcomes: a module is active, consent is enabled but has no module, or neither,
        // which keeps the text above.
        if (GDPRConsentModule* module = GDPRConsentManager::Module()) {
            source = "module " + Engine::FullTypeName(typeid(*module));
        } else if (const AppConfig* config = AppConfig::Instance();
                   config && config->PrivacySetting.GDPREnabled) {
            source = "module class \"" + config->PrivacySetting.GDPRConsentModuleClass +
                     "\" not registered";
        }
        report << fmt::format("consent: {}; decision {}\n", source, consent);
        {
            // The subscription is still active, so the list is locked while it is read; later
            // calls are recorded but not printed.
            std::lock_guard lock(stubMutex);
            reportAnalytics(device, stubCalls, report);
        }

        phase = "play";
        play(rt, options.playSeconds, options.frameSeconds);
        if (!playStages(rt, options.stagesPerRun, report))
            exitCode = 1;
        if (!playAds(rt, options.playSeconds, options.frameSeconds, report))
            exitCode = 1;
        phase = "pause";
        rt.Pause();
        phase = "resume";
        rt.Resume();
        phase = "play";
        play(rt, options.playSeconds, options.frameSeconds);
        phase = "quit";
        rt.Quit();

        // With the default options the three stretches of play tick 180 + 180 + 180 = 540 frames,
        // or 360 if the ad part returned early.
        report << fmt::format("played {} frames, {:.3f} s of real time, {:.3f} s of game time\n",
                              rt.FrameCount(), rt.RealTime(), rt.GameTime());
        report << "registered receivers (lifecycle order):\n";
        for (CallbackObject* receiver : ManagersBehaviour::Receivers()) {
            const std::string name = receiver->ToString();
            std::string events;
            // A phase is listed when an Info line consisted of exactly the receiver's name. For a
            // name never logged, the lookup adds an empty entry and the row shows "-".
            for (const std::string& e : heard[name])
                events += (events.empty() ? "" : ", ") + e;
            report << fmt::format("  {:<40} logged on: {}\n", name, events.empty() ? "-" : events);
        }
        if (SessionProbe* probe = SessionProbe::Instance()) {
            report << "session probe timeline:\n";
            for (const std::string& line : probe->timeline)
                report << "  " << line << "\n";
            // One entry each for pause, resume and quit; any other number, or a missing probe,
            // fails the session.
            if (probe->timeline.size() != 3)
                exitCode = 1;
        } else {
            exitCode = 1;
        }
    }
    // The handler writes to local variables of this function, so it must be gone before they are.
    FirebaseAnalyticsPlugin_Stub::Calls().Unsubscribe(stubToken);
    Engine::EngineLog::RemoveSink(sink);
    return exitCode;
}

}  // namespace Vantrel::Sim
