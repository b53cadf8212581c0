#include "apps/sim/Launch.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/sim/BannerJournal.h"
#include "apps/sim/Dice.h"
#include "testing/simulated_device/SimulatedAppLovin.h"
#include "testing/simulated_device/SimulatedDevice.h"
#include "vantrel/ads/AdManager.h"
#include "vantrel/ads/MAXAdsModule.h"
#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/analytics/FirebaseAnalyticsModule.h"
#include "vantrel/analytics/stub/FirebaseAnalyticsPlugin_Stub.h"
#include "vantrel/core/AppConfig.h"
#include "vantrel/core/ManagerModuleCache.h"
#include "vantrel/core/category/AdCategory.h"
#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/base/Injection.h"
#include "vantrel/engine/base/Random.h"
#include "vantrel/engine/base/TypeName.h"
#include "vantrel/engine/java/Java.h"
#include "vantrel/privacy/GDPRConsentManager.h"
#include "vantrel/remoteconfig/MAXRemoteConfig.h"
#include "vantrel/stages/StageService.h"

namespace Vantrel::Sim {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;

std::string formatUtc(std::int64_t ticks) {
    using namespace std::chrono;
    const std::int64_t secondsIn = (ticks - kFirstDayTicks) / kTicksPerSecond;
    const sys_days day = sys_days(year(2026) / January / 1) + days(secondsIn / 86400);
    const year_month_day ymd(day);
    const std::int64_t s = secondsIn % 86400;
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       s / 3600, s / 60 % 60);
}

std::int64_t rankOf(const IndexInfo& i) {
    return (static_cast<std::int64_t>(i.World()) * 100000 + i.Level()) * 100000 + i.Stage();
}

ProgressMark markOf(const StageProgressInfoRepository& progress, bool wrapped = false) {
    ProgressMark m;
    m.cleared = progress.Count();
    m.wrapped = wrapped;
    for (const StageProgressInfo& info : progress.StageProgressInfos()) {
        if (rankOf(info.Index()) > m.rank) {
            m.rank = rankOf(info.Index());
            m.furthest = fmt::format("{}-{}-{}", info.Index().World(), info.Index().Level(),
                                     info.Index().Stage());
        }
    }
    return m;
}

int typeSlot(AdType type) {
    return static_cast<int>(type);
}

// Everything the launch hears, from the main thread and the SDK's threads alike.
class Recorder {
public:
    explicit Recorder(LaunchResult& result) : r(result) {
        for (AdType t : {AdType::BannerView, AdType::Interstitial, AdType::RewardBasedVideo})
            counts[typeSlot(t)].type = AdTypeName(t);
    }

    std::atomic<double> now{0};

    void Note(std::string kind, std::string detail) {
        std::lock_guard lock(mutex);
        r.timeline.push_back({now.load(), std::move(kind), std::move(detail)});
    }

    void Consent(bool granted) {
        std::lock_guard lock(mutex);
        decided = true;
        r.observed.consentDecided = true;
        r.consent = granted ? "granted" : "refused";
        r.consentAt = now.load();
        // The ad manager starts its interval when it initialises, at the decision.
        r.observed.intervalRestartedAt.push_back(now.load());
        r.timeline.push_back({now.load(), "consent", r.consent});
    }
    void Eea(EEAStatus eea) {
        std::lock_guard lock(mutex);
        r.eea = eea == EEAStatus::InEEA        ? "in the EEA"
                : eea == EEAStatus::OutsideEEA ? "outside the EEA"
                : eea == EEAStatus::Unknown    ? "unknown"
                                               : "none";
    }
    bool Decided() {
        std::lock_guard lock(mutex);
        return decided;
    }

    void AdLoadHeard(AdType type, AdCategory category, bool loaded) {
        std::lock_guard lock(mutex);
        if (!decided) {
            if (r.observed.adLoadsBeforeConsent++ == 0) {
                r.observed.firstAdLoad = fmt::format("{} {} {} at {:.3f} s", AdTypeName(type),
                                                     static_cast<int>(category),
                                                     loaded ? "loaded" : "failed", now.load());
            }
        }
        if (!loaded)
            ++counts[typeSlot(type)].loadFailures;
    }
    void AdLoadSentBeforeConsent(const std::string& what) {
        std::lock_guard lock(mutex);
        if (r.observed.adLoadsBeforeConsent++ == 0)
            r.observed.firstAdLoad = what;
    }

    // A call that reached Firebase. `tag` is the simulator's own call number, if it is one.
    void Delivery(const std::string& name, std::optional<int> tag, const std::string& text,
                  bool beforeConsent) {
        std::lock_guard lock(mutex);
        if (beforeConsent) {
            if (r.observed.deliveriesBeforeConsent++ == 0)
                r.observed.firstDelivery = text;
        }
        ++analytics[name];
        if (tag && *tag < r.observed.queuedTagged) {
            r.observed.deliveredQueuedTags.push_back(*tag);
        } else if (tag) {
            postConsentDelivered = true;
        } else if (!beforeConsent && !postConsentDelivered) {
            ++r.observed.untaggedAtFlush;
        }
    }
    void Delivery(const std::string& name, std::optional<int> tag, const std::string& text) {
        bool before = false;
        {
            std::lock_guard lock(mutex);
            before = !decided;
        }
        Delivery(name, tag, text, before);
    }

    // The number for the simulator's next analytics call.
    int TagCall() {
        std::lock_guard lock(mutex);
        const int tag = nextTag++;
        if (!decided)
            r.observed.queuedTagged = nextTag;
        return tag;
    }

    std::size_t Request(AdType type, AdCategory category) {
        std::lock_guard lock(mutex);
        r.observed.requests.push_back(
            {AdTypeName(type), static_cast<std::int32_t>(category), now.load(), 0});
        ++counts[typeSlot(type)].requested;
        return r.observed.requests.size() - 1;
    }
    // Returns whether this was the request's first answer.
    // An interstitial request the kit answered without a display because of its interval.
    void HeldByInterval() {
        std::lock_guard lock(mutex);
        ++counts[typeSlot(AdType::Interstitial)].heldByInterval;
    }
    bool Answer(std::size_t request, AdType type, bool shown, bool rewarded,
                bool restartsInterval) {
        std::lock_guard lock(mutex);
        RequestRecord& q = r.observed.requests[request];
        const bool first = q.answers++ == 0;
        if (!first)
            return false;
        AdCounts& c = counts[typeSlot(type)];
        (shown ? c.shown : c.failed) += 1;
        if (rewarded)
            ++c.rewarded;
        if (type == AdType::Interstitial && shown)
            r.observed.interstitialShownAt.push_back(q.t);
        if (restartsInterval)
            r.observed.intervalRestartedAt.push_back(now.load());
        std::string detail = shown ? "shown" : "not shown";
        if (type == AdType::RewardBasedVideo && shown)
            detail += rewarded ? ", rewarded" : ", no reward";
        r.timeline.push_back({q.t,
                              type == AdType::Interstitial       ? "interstitial"
                              : type == AdType::RewardBasedVideo ? "rewarded"
                                                                 : "banner",
                              detail});
        return true;
    }

    void ErrorLine(const std::string& text) {
        std::lock_guard lock(mutex);
        r.observed.errorLines.push_back(text);
        r.errors.push_back(text);
    }

    // Writes the counts into the result; the timeline in time order (events of one frame
    // from several threads in a fixed order).
    void Finish() {
        std::lock_guard lock(mutex);
        r.ads.assign(std::begin(counts), std::end(counts));
        r.analytics.clear();
        for (const auto& [name, count] : analytics)
            r.analytics.push_back({name, count});
        std::stable_sort(r.timeline.begin(), r.timeline.end(),
                         [](const TimelineEvent& a, const TimelineEvent& b) {
                             return std::tie(a.t, a.kind, a.detail) <
                                    std::tie(b.t, b.kind, b.detail);
                         });
    }

private:
    LaunchResult& r;
    std::mutex mutex;
    bool decided = false;
    bool postConsentDelivered = false;
    int nextTag = 0;
    AdCounts counts[3];
    std::map<std::string, std::int32_t> analytics;
};

// A stub call's text: logEvent("name", {a=1, call=3}), setUserProperty("name", "value").
void stubDelivery(Recorder& rec, const std::string& text) {
    auto quoted = [&text](std::size_t from) {
        const std::size_t a = text.find('"', from);
        const std::size_t b = a == std::string::npos ? a : text.find('"', a + 1);
        return b == std::string::npos ? std::string() : text.substr(a + 1, b - a - 1);
    };
    if (text.rfind("logEvent(", 0) == 0) {
        std::optional<int> tag;
        if (const std::size_t at = text.find("call="); at != std::string::npos)
            tag = std::atoi(text.c_str() + at + 5);
        rec.Delivery(quoted(0), tag, text);
    } else if (text.rfind("setUserProperty(", 0) == 0) {
        rec.Delivery("user property " + quoted(0), std::nullopt, text);
    } else if (text.rfind("setUserId(", 0) == 0) {
        rec.Delivery("user id", std::nullopt, text);
    }
}

std::string unquote(const std::string& s) {
    return s.size() >= 2 && s.front() == '"' ? s.substr(1, s.size() - 2) : s;
}

// The same from the Firebase double's journal; the first `beforeConsent` entries were there
// before the decision.
void journalDeliveries(Recorder& rec, const std::vector<Testing::Android::JournalEntry>& journal,
                       std::size_t beforeConsent) {
    std::map<std::string, int> bundleTags;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const Testing::Android::JournalEntry& e = journal[i];
        const bool before = i < beforeConsent;
        if (e.method == "putInt" && e.args.size() == 2 && e.args[0] == "\"call\"") {
            bundleTags[e.target] = std::atoi(e.args[1].c_str());
        } else if (e.className == "com.google.firebase.analytics.FirebaseAnalytics") {
            if (e.method == "logEvent" && !e.args.empty()) {
                std::optional<int> tag;
                if (e.args.size() > 1) {
                    // The bundle shows as "Bundle#2{stage=..., call=1}".
                    const std::string bundle = e.args[1].substr(0, e.args[1].find('{'));
                    if (auto it = bundleTags.find(bundle); it != bundleTags.end())
                        tag = it->second;
                }
                rec.Delivery(unquote(e.args[0]), tag, e.line, before);
            } else if (e.method == "setUserProperty" && !e.args.empty()) {
                rec.Delivery("user property " + unquote(e.args[0]), std::nullopt, e.line, before);
            } else if (e.method == "setUserId") {
                rec.Delivery("user id", std::nullopt, e.line, before);
            }
        } else if (before && e.method == "loadAd") {
            rec.AdLoadSentBeforeConsent(e.line);
        }
    }
}

std::chrono::milliseconds millis(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000 + 0.5));
}

// The mediation SDK's behaviour the scenario asks for.
Testing::Android::AppLovinPolicy policyOf(const Scenario& scenario, std::uint64_t seed) {
    using namespace Testing::Android;
    AppLovinPolicy policy;
    policy.seed = seed;
    policy.initializeAfter = millis(scenario.sdk.initSeconds.value);
    policy.consentDialogState =
        scenario.device.inEEA ? ConsentDialogState::Applies : ConsentDialogState::DoesNotApply;
    for (AdType type : {AdType::BannerView, AdType::Interstitial, AdType::RewardBasedVideo}) {
        const AdBehaviour b = scenario.Behaviour(type);
        const auto slot = static_cast<std::size_t>(type);
        policy.load[slot] = {b.fillRate.value, kAppLovinNoFill, millis(b.loadSeconds.value)};
        AppLovinShowRule& show = policy.show[slot];
        show.displayFailureRate = b.displayFailRate.value;
        show.clickRate = b.clickRate.value;
        show.hideAfter = millis(b.watchSeconds.value);
        show.rewardChance = b.rewardChance.value;
        show.reward = b.rewardAfterHide ? RewardTiming::AfterHide : RewardTiming::BeforeHide;
    }
    const ConsentAnswer::Value answer = scenario.consent.answer.value;
    if (answer == ConsentAnswer::Ignore)
        policy.consentDismissAfter = std::nullopt;
    else
        policy.consentDismissAfter = millis(scenario.consent.dialogSeconds.value);
    policy.consentGranted = answer == ConsentAnswer::Accept;
    for (const RemoteVariable& v : scenario.remote.variables)
        policy.variables[v.name] = v.value;
    policy.variablesAfter = millis(scenario.remote.fetchSeconds.value);
    return policy;
}

std::optional<Testing::Android::SimulatedDevice> startDevice(const Scenario& scenario,
                                                             const LaunchPlan& plan,
                                                             LaunchResult& result) {
    if (!plan.useDevice || !Engine::Java::HasEmbeddedVmSupport())
        return std::nullopt;
    try {
        Testing::Android::SimulatedDevice::StartVm();
        Testing::Android::SimulatedDevice device = Testing::Android::SimulatedDevice::Install();
        const DeviceScenario& d = scenario.device;
        device.SetApiLevel(d.apiLevel);
        device.SetDisplay(d.widthPixels, d.heightPixels, 0, static_cast<float>(d.density),
                          static_cast<float>(d.density),
                          static_cast<std::int32_t>(d.density * 160 + 0.5));
        device.SetLanguage(d.language);
        Testing::Android::SimulatedAppLovin::Apply(policyOf(scenario, plan.seed));
        return device;
    } catch (const std::exception& e) {
        result.errors.push_back(std::string("simulated device unavailable: ") + e.what());
        return std::nullopt;
    }
}

// The first placement of a kind in the configuration.
std::optional<AdCategory> firstPlacement(AdType type) {
    const AppConfig* config = AppConfig::Instance();
    if (!config)
        return std::nullopt;
    for (const MAXAdsAdUnitConfig& unit : config->MAXAds.Current().AdUnitList) {
        if (unit.AdType != type)
            continue;
        try {
            return ToAdCategory(unit.Category);
        } catch (const std::exception&) {
            continue;
        }
    }
    return std::nullopt;
}

// The player: plays stages one after another, watches a video to continue after some
// failures, and gets an interstitial after every few clears, as the game asks.
class Game {
public:
    Game(Engine::Runtime& rt, const Scenario& scenario, Recorder& rec, LaunchResult& result,
         std::uint64_t seed)
        : rt(rt),
          scenario(scenario),
          rec(rec),
          result(result),
          stageDice(Dice::Derive(seed, 1)),
          failDice(Dice::Derive(seed, 2)),
          choiceDice(Dice::Derive(seed, 3)) {}

    void Begin() {
        catalogue = rt.Assets().Load<StageInfoRepository>("StageCatalogue");
        if (!catalogue)
            throw std::runtime_error("the StageCatalogue asset is missing");
        progress = StageProgressInfoRepository::GetOrCreate();
        Engine::InjectionContainer container;
        container.Bind(catalogue).Bind(progress);
        container.InjectInto(service);
        result.observed.start = markOf(*progress);
        stage = service.RestoreStageInfo();
        if (progress->Count() < result.observed.start.cleared) {
            // Everything was cleared: play starts over from the first stage, the wipe saved.
            result.observed.saves.push_back(markOf(*progress, true));
            rec.Note("stage_clear", "catalogue finished, starting over");
            startedOver = true;
        }
        if (!stage)
            throw std::runtime_error("the stage catalogue has no first stage");
        interstitial = firstPlacement(AdType::Interstitial);
        video = firstPlacement(AdType::RewardBasedVideo);
        if (scenario.player.banner) {
            if (const auto banner = firstPlacement(AdType::BannerView)) {
                AdManager* ads = AdManager::Instance();
                const std::size_t request = rec.Request(AdType::BannerView, *banner);
                ads->LoadBannerAd(*banner, [this, request](AdCategory, bool loaded) {
                    rec.Answer(request, AdType::BannerView, loaded, false, false);
                });
                ads->SetBannerAdPosition(*banner, BannerAdPosition::Bottom);
                ads->ShowBannerAd(*banner);
            }
        }
        startStage();
    }

    void Frame(double t) {
        if (waiting != Waiting::Nothing) {
            if (answered.load() || t - waitStarted > Scenario::AnswerPatienceSeconds) {
                const bool retry = waiting == Waiting::Video;
                waiting = Waiting::Nothing;
                if (!retry)
                    nextStage();
                startStage();
            }
            return;
        }
        if (t < stageEndsAt)
            return;
        if (failDice.Chance(scenario.player.failChance.value)) {
            ++result.stagesFailed;
            logEvent("stage_fail");
            rec.Note("stage_fail", stage->Index().ToString());
            // Drawn on every failure, placement or not, so the draws stay in step across
            // configurations.
            const bool watches = choiceDice.Chance(scenario.player.rewardedOnFail.value);
            if (video && watches) {
                askVideo();
                return;
            }
            startStage();
            return;
        }
        service.SaveProgress(*stage);
        result.observed.saves.push_back(markOf(*progress));
        ++result.stagesCleared;
        logEvent("stage_clear");
        rec.Note("stage_clear", stage->Index().ToString());
        const int every = scenario.player.interstitialEveryStages.value;
        if (interstitial && every > 0 && ++clearsSinceAd >= every) {
            clearsSinceAd = 0;
            askInterstitial();
            return;
        }
        nextStage();
        startStage();
    }

    // What is saved at the end; marked as started over when the catalogue was finished during
    // this launch, so the next launch may find less than this one began with.
    ProgressMark End() const {
        return progress ? markOf(*progress, startedOver) : result.observed.start;
    }
    // Whether the player waits for a full-screen ad's answer.
    bool IsWaiting() const { return waiting != Waiting::Nothing; }
    // The first frame in which Frame does anything: the answer heard, the patience over, or
    // the stage's end.
    Engine::FrameWake NextWake() const {
        if (waiting != Waiting::Nothing) {
            return answered.load() ? Engine::FrameWake::EveryFrame()
                                   : Engine::FrameWake::AtRealTime(waitStarted +
                                                                   Scenario::AnswerPatienceSeconds);
        }
        return Engine::FrameWake::AtRealTime(stageEndsAt);
    }

private:
    enum class Waiting { Nothing, Interstitial, Video };
    bool startedOver = false;

    double stageLength() {
        return scenario.player.stageSeconds.value * (0.5 + stageDice.Uniform());
    }
    void startStage() {
        logEvent("stage_start");
        stageEndsAt = rt.RealTime() + stageLength();
    }
    void nextStage() {
        const std::int32_t before = progress->Count();
        stage = service.NextStageInfo(*stage);
        if (!stage)
            throw std::runtime_error("the stage catalogue has no stage to go on with");
        if (progress->Count() < before) {
            // The catalogue is finished and play starts over; the wipe is saved.
            result.observed.saves.push_back(markOf(*progress, true));
            rec.Note("stage_clear", "catalogue finished, starting over");
            startedOver = true;
        }
    }
    void logEvent(const char* name) {
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
            analytics->LogEvent(name, {AnalyticsParameter("stage", stage->Index().ToString()),
                                       AnalyticsParameter("call", rec.TagCall())});
        }
    }
    void wait(Waiting what) {
        waiting = what;
        waitStarted = rt.RealTime();
    }
    void askInterstitial() {
        answered = false;
        wait(Waiting::Interstitial);
        const std::size_t request = rec.Request(AdType::Interstitial, *interstitial);
        // Asked just before the show, on the same thread: whether the interval refuses it.
        const bool interval = AdManager::Instance()->CheckInterstitial(*interstitial).refusal ==
                              InterstitialRefusal::IntervalNotElapsed;
        AdManager::Instance()->ShowInterstitial(
            *interstitial, [this, request, interval](AdCategory, bool shown) {
                if (rec.Answer(request, AdType::Interstitial, shown, false, shown)) {
                    answered = true;
                    if (!shown && interval)
                        rec.HeldByInterval();
                }
            });
    }
    void askVideo() {
        answered = false;
        wait(Waiting::Video);
        const std::size_t request = rec.Request(AdType::RewardBasedVideo, *video);
        const bool restarts = intervalAfterVideo();
        AdManager::Instance()->ShowRewardBasedVideoAd(
            *video, [this, request, restarts](AdCategory, bool shown, bool rewarded) {
                if (rec.Answer(request, AdType::RewardBasedVideo, shown, rewarded,
                               shown && restarts))
                    answered = true;
            });
    }
    static bool intervalAfterVideo() {
        const AppConfig* config = AppConfig::Instance();
        return config && config->AdManager.UpdateIntervalWhenPlayingVideoAd;
    }

    Engine::Runtime& rt;
    const Scenario& scenario;
    Recorder& rec;
    LaunchResult& result;
    // A stream per purpose: the n-th stage lasts and ends the same whatever the kit did before
    // it, so a paired comparison of two configurations meets the same player.
    Dice stageDice;
    Dice failDice;
    Dice choiceDice;
    std::shared_ptr<StageInfoRepository> catalogue;
    std::shared_ptr<StageProgressInfoRepository> progress;
    StageService service;
    const StageInfo* stage = nullptr;
    std::optional<AdCategory> interstitial;
    std::optional<AdCategory> video;
    double stageEndsAt = 0;
    int clearsSinceAd = 0;
    Waiting waiting = Waiting::Nothing;
    double waitStarted = 0;
    std::atomic<bool> answered{false};
};

std::string pluginName(const std::type_info& type) {
    std::string name = Engine::FullTypeName(type);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// What one launch plays with: set up before its runtime, living past it.
struct LaunchContext {
    const Scenario& scenario;
    const LaunchPlan& plan;
    LaunchResult& result;
    Recorder& rec;
    std::optional<Testing::Android::SimulatedDevice> device;
    std::optional<Game> game;
    // How much of the device's journal was there at the consent decision.
    std::size_t journalAtConsent = 0;
    bool journalMarked = false;
};

// The launch's recording hooked into the process-wide log and the Firebase stub, and its end
// on every way out of the launch (played to the end, killed, or stopped by an error): Finish()
// writes the end mark and the counts and takes the hooks off. The launch calls it where the
// order matters (before the kill and while the runtime still lives); the destructor covers the
// rest.
class LaunchRecording {
public:
    explicit LaunchRecording(LaunchContext& c)
        : c(c),
          sink(Engine::EngineLog::AddSink(
              [&rec = c.rec](Engine::LogLevel level, std::string_view text) {
                  if (level == Engine::LogLevel::Error)
                      rec.ErrorLine(std::string(text));
              })),
          stubCalls(FirebaseAnalyticsPlugin_Stub::Calls().Subscribe(
              [&rec = c.rec](const std::string& call) { stubDelivery(rec, call); })) {}
    ~LaunchRecording() { Finish(); }
    LaunchRecording(const LaunchRecording&) = delete;
    LaunchRecording& operator=(const LaunchRecording&) = delete;

    void Finish() {
        if (finished)
            return;
        finished = true;
        if (c.game)
            c.result.end = c.game->End();
        c.rec.Finish();
        FirebaseAnalyticsPlugin_Stub::Calls().Unsubscribe(stubCalls);
        Engine::EngineLog::RemoveSink(sink);
    }

private:
    LaunchContext& c;
    Engine::EventToken sink;
    Engine::EventToken stubCalls;
    bool finished = false;
};

// The runtime's options: the plan's folders and clock, the kit's start-up, and first of all a
// probe that hears the consent decision before the services act on it.
Engine::RuntimeOptions runtimeOptions(LaunchContext& c) {
    Engine::RuntimeOptions ro;
    ro.dataDirectory = c.plan.dataDirectory;
    ro.assetRoot = c.plan.assetRoot;
    ro.virtualUtcStartTicks = c.plan.utcStartTicks;
    ro.startupHooks = KitStartupHooks();
    ro.startupHooks.insert(ro.startupHooks.begin(),
                           {"simulator consent probe", [&c] {
                                GDPRConsentManager::RegisterConsentedCallback([&c](bool granted) {
                                    if (c.device) {
                                        c.journalAtConsent = c.device->Journal().size();
                                        c.journalMarked = true;
                                    }
                                    c.rec.Consent(granted);
                                });
                            }});
    return ro;
}

// The interval, the plugins and the consent handling the kit's start-up chose.
void notePlugins(LaunchResult& result) {
    if (const AppConfig* config = AppConfig::Instance())
        result.observed.intervalSeconds = config->AdManager.InterstitialAdIntervalTimeSec;
    // The plugin objects are named after they are fetched: typeid of a call would evaluate it
    // inside typeid, which clang rightly warns about.
    if (auto* ads = ManagerModuleCache::GetModule<MAXAdsModule>()) {
        const auto& plugin = ads->Plugin();
        result.adsPlugin = pluginName(typeid(plugin));
    }
    if (auto* firebase = ManagerModuleCache::GetModule<FirebaseAnalyticsModule>()) {
        const auto& plugin = firebase->Plugin();
        result.analyticsPlugin = pluginName(typeid(plugin));
    }
    if (const GDPRConsentModule* module = GDPRConsentManager::Module()) {
        result.dialog = "module " + pluginName(typeid(*module));
    } else {
        const AppConfig* config = AppConfig::Instance();
        result.dialog =
            config && config->PrivacySetting.GDPREnabled
                ? "no consent module \"" + config->PrivacySetting.GDPRConsentModuleClass + "\""
                : "consent handling off";
    }
}

// Load answers of every placement, automatic reloads included (on the SDK's threads).
void hearAdLoads(AdManager& ads, Recorder& rec) {
    auto hear = [&rec](AdListener& listener, AdType type) {
        listener.OnAdLoaded.Subscribe(
            [&rec, type](AdCategory c) { rec.AdLoadHeard(type, c, true); });
        listener.OnAdFailedToLoad.Subscribe(
            [&rec, type](AdCategory c, const std::string&) { rec.AdLoadHeard(type, c, false); });
    };
    hear(ads.BannerAdListener, AdType::BannerView);
    hear(ads.InterstitialAdListener, AdType::Interstitial);
    hear(ads.RewardBasedVideoAdListener, AdType::RewardBasedVideo);
}

// The remote variable the game watches (the scenario's first) as the game reads it.
std::string readRemote(const Scenario& scenario) {
    if (scenario.remote.variables.empty())
        return "-";
    const std::string& name = scenario.remote.variables.front().name;
    MAXRemoteConfig* remote = MAXRemoteConfig::Instance();
    return fmt::format("{}=\"{}\" (fetched flag {})", name,
                       remote->GetStringVariable(name, "(default)"),
                       remote->IsFetchedRemoteData() ? 1 : 0);
}

// The frame loop: frames of `frameSeconds` on the virtual clock, the player acting after each,
// until `seconds` have passed; with `finishWatching`, on while the player still waits for an
// ad's answer (a player who is watching an ad closes the app once it is over). Unless
// `everyFrame`, frames in which nothing is due pass in one step (Runtime::SkipIdleFrames).
void RunFrameLoop(Engine::Runtime& rt, Game& game, Recorder& rec, double frameSeconds,
                  double seconds, bool finishWatching, bool everyFrame) {
    const double count = seconds / frameSeconds;
    if (!(count <= static_cast<double>(Scenario::MaxFramesPerLaunch)))
        throw std::runtime_error(
            fmt::format("{:g} s in frames of {:g} s are more frames than a launch plays ({})",
                        seconds, frameSeconds, Scenario::MaxFramesPerLaunch));
    const auto frames = static_cast<std::int64_t>(count + 0.5);
    // Frames in which nothing is due pass in one step, with the clocks frame stepping gives;
    // the last frame is always played, so the device's clock ends where it would.
    auto skipIdle = [&](std::int64_t most) {
        if (everyFrame || most <= 0)
            return std::int64_t{0};
        const auto skipped = static_cast<std::int64_t>(
            rt.SkipIdleFrames(frameSeconds, static_cast<std::uint64_t>(most), game.NextWake()));
        rec.now = rt.RealTime();
        return skipped;
    };
    for (std::int64_t i = 0; i < frames || (finishWatching && game.IsWaiting()); ++i) {
        i += skipIdle(i < frames ? frames - i - 1 : std::numeric_limits<std::int64_t>::max());
        rt.Tick(frameSeconds);
        rec.now = rt.RealTime();
        game.Frame(rt.RealTime());
    }
}

// The launch inside its runtime: start-up, the game's set-up, the frame loop, then the end the
// plan says (the app closed, or the process killed: `atKill`, which does not return).
void playSession(LaunchContext& c, LaunchRecording& recording,
                 const std::function<void(const LaunchResult&)>& atKill) {
    Engine::Runtime rt(runtimeOptions(c));
    if (c.device)
        c.device->FollowRuntimeClock(rt);
    rt.Start();
    notePlugins(c.result);
    AdManager* ads = AdManager::Instance();
    if (!ads)
        throw std::runtime_error("the kit's start-up made no ad manager");
    hearAdLoads(*ads, c.rec);
    // The game asks for its remote variables at start and reads one before and after.
    MAXRemoteConfig::Initialize();
    c.result.remoteBefore = readRemote(c.scenario);
    MAXRemoteConfig::Instance()->LoadVariables();
    GDPRConsentManager::GetEEAStatus([&rec = c.rec](EEAStatus eea) { rec.Eea(eea); });

    c.game.emplace(rt, c.scenario, c.rec, c.result, Dice::Derive(c.plan.seed, 1));
    c.game->Begin();
    RunFrameLoop(rt, *c.game, c.rec, c.scenario.frameSeconds.value,
                 c.plan.killAt.value_or(c.plan.seconds), !c.plan.killAt, c.scenario.everyFrame);

    c.result.seconds = rt.RealTime();
    c.result.remoteAfter = readRemote(c.scenario);
    if (!c.scenario.remote.variables.empty()) {
        // Read as a number too: the device's number format decides what "1,5" is.
        c.result.remoteNumber =
            fmt::format("{:g}", MAXRemoteConfig::Instance()->GetDoubleVariable(
                                    c.scenario.remote.variables.front().name, -1));
    }
    if (c.device) {
        const int dialogs = Testing::Android::SimulatedAppLovin::ConsentDialogsShown();
        c.result.dialog += dialogs == 0 ? ", no dialog shown"
                                        : fmt::format(", consent dialog shown {} time(s)", dialogs);
    }
    if (c.plan.killAt) {
        c.result.killed = true;
        c.rec.Note("kill", "SIGKILL");
    } else {
        rt.Pause();
        rt.Quit();
        if (c.device)
            c.device->AwaitIdle();
    }
    if (c.device) {
        const std::vector<Testing::Android::JournalEntry> journal = c.device->Journal();
        journalDeliveries(c.rec, journal, c.journalMarked ? c.journalAtConsent : journal.size());
        c.result.banners =
            BannerLayoutsOf(journal, c.scenario.device.widthPixels, c.scenario.device.heightPixels);
    }
    recording.Finish();
    if (c.plan.killAt)
        atKill(c.result);  // does not return
}

}  // namespace

LaunchPlan PlanLaunch(const Scenario& scenario, std::int32_t index, std::uint64_t playerSeed) {
    LaunchPlan plan;
    plan.index = index;
    const int perDay = scenario.player.launchesPerDay.value;
    plan.day = (index - 1) / perDay + 1;
    const int slot = (index - 1) % perDay;
    // The day's launches spread from 08:00 over the next 14 hours.
    const std::int64_t minutes = 8 * 60 + slot * (14 * 60 / perDay);
    plan.utcStartTicks =
        kFirstDayTicks + ((plan.day - 1) * 24 * 60 + minutes) * 60 * kTicksPerSecond;
    plan.seed = Dice::Derive(playerSeed, static_cast<std::uint64_t>(index));
    Dice dice(plan.seed);
    const double jitter = scenario.player.sessionJitter.value;
    plan.seconds = scenario.player.sessionSeconds.value * (1 + jitter * (2 * dice.Uniform() - 1));
    for (const KillScenario& kill : scenario.kills) {
        if (kill.launch.value == index)
            plan.killAt = std::min(kill.atSeconds.value, plan.seconds);
    }
    return plan;
}

LaunchResult PlayLaunch(const Scenario& scenario, const LaunchPlan& plan,
                        const std::function<void(const LaunchResult&)>& atKill) {
    LaunchResult result;
    result.index = plan.index;
    result.day = plan.day;
    result.startedAt = formatUtc(plan.utcStartTicks);
    result.consent = "not decided";
    Recorder rec(result);
    Engine::Random::InitState(static_cast<std::uint32_t>(plan.seed));
    Engine::EngineLog::SetConsoleOutput(false);

    LaunchContext c{scenario, plan, result, rec, std::nullopt, std::nullopt};
    LaunchRecording recording(c);
    c.device = startDevice(scenario, plan, result);
    try {
        playSession(c, recording, atKill);
    } catch (const std::exception& e) {
        result.failure = e.what();
    }
    recording.Finish();
    return result;
}

}  // namespace Vantrel::Sim
