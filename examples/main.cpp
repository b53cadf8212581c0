// vantrel_example: the game of the first-game guide (docs/integration.md), on the installed
// kit. One launch: the kit starts (and says what could not), the player answers the consent
// dialog (first launch only: the answer is saved), a custom event goes to analytics, a remote
// variable arrives, a stage is cleared (the next launch resumes after it), a banner shows, an
// interstitial plays at the break and a rewarded video earns its reward, then the game quits.
// With the desktop stand-ins (the package's StandIns component) the ads fill and the dialog
// shows; without them, or with --no-stand-ins, the kit runs on its stubs and says so. With
// --audio it also plays its music (faded in) and an effect on the sound device, in real time.
//
//   vantrel_example [--data DIR] [--assets DIR] [--no-stand-ins] [--audio]

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "vantrel/ads/AdManager.h"
#include "vantrel/analytics/AnalyticsDelivery.h"
#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/audio/AudioManager.h"
#include "vantrel/core/BannerAdPosition.h"
#include "vantrel/core/category/AdCategory.h"
#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/audio/DeviceAudioOutput.h"
#include "vantrel/engine/java/JavaVm.h"
#include "vantrel/privacy/GDPRConsentManager.h"
#include "vantrel/remoteconfig/MAXRemoteConfig.h"
#include "vantrel/stages/StageService.h"
#if defined(VANTREL_EXAMPLE_STANDINS)
#include "vantrel/standins/DesktopStandIns.h"
#endif

namespace {

using namespace Vantrel;

constexpr double kFrame = 1.0 / 60.0;

// Plays frames until `done` holds, at most `seconds` of game time; whether it held.
bool playUntil(Engine::Runtime& runtime, const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        if (done())
            return true;
        runtime.Tick(kFrame);
    }
    return done();
}

// Three seconds of the music faded in, an effect over it, then the music faded out, ticked
// in real time so that it is heard as it is meant to be.
void hear(Vantrel::Engine::Runtime& runtime) {
    using namespace Vantrel;
    using Clock = std::chrono::steady_clock;
    AudioManager& sound = *AudioManager::Initialize();
    sound.PlayBGMWithFade(Audio::BGM{0}, 1.0f);
    const auto start = Clock::now();
    auto last = start;
    bool effect = false, fading = false;
    for (double t = 0; t < 3.6; t = std::chrono::duration<double>(last - start).count()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const auto now = Clock::now();
        runtime.Tick(std::chrono::duration<double>(now - last).count());
        last = now;
        if (!effect && t > 1.5) {
            sound.PlaySE(Audio::SE{0});
            effect = true;
        }
        if (!fading && t > 3.0) {
            sound.StopBGMWithFade(0.5f);
            fading = true;
        }
    }
    const bool device =
        dynamic_cast<const Engine::DeviceAudioOutput*>(&runtime.Audio().Output()) != nullptr;
    std::cout << (device ? "played the music and an effect on the sound device\n"
                         : "no sound device: the music and the effect went unheard\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path data = std::filesystem::current_path() / "example-data";
    std::filesystem::path assets = VANTREL_EXAMPLE_ASSETS;
    bool standInsWanted = true;
    bool audio = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--no-stand-ins") {
            standInsWanted = false;
        } else if (arg == "--audio") {
            audio = true;
        } else {
            std::cerr << "usage: vantrel_example [--data DIR] [--assets DIR] [--no-stand-ins] "
                         "[--audio]\n";
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        std::cerr << "vantrel_example: cannot create " << data << ": " << ec.message() << "\n";
        return 1;
    }

    // 1. The runtime, with the kit's start-up hooks.
    Engine::RuntimeOptions options;
    options.dataDirectory = data;
    options.assetRoot = assets;
    options.startupHooks = KitStartupHooks();
    if (audio)
        options.audioOutput = Engine::AudioOutputChoice::Device;
    Engine::Runtime runtime(options);

    // 2. The desktop stand-ins, before the kit starts, so that its modules find "a device".
#if defined(VANTREL_EXAMPLE_STANDINS)
    std::optional<StandIns::DesktopStandIns> standIns;
    if (standInsWanted) {
        StandIns::StandInOptions standInOptions;
        standInOptions.policyFile = assets / "StandIns.json";  // the jars: the kit's own
        try {
            standIns = StandIns::DesktopStandIns::Start(runtime, standInOptions);
        } catch (const std::exception& e) {
            // A missing JVM or jar, or a bad policy file: the message names it.
            std::cerr << "vantrel_example: the stand-ins cannot start: " << e.what()
                      << " (--no-stand-ins plays on the stub plugins)\n";
            return 1;
        }
        std::cout << "stand-ins: on, bridge jar " << Engine::Java::DefaultBridgeJar().string()
                  << "\n";
    }
#else
    std::cout << "stand-ins: not installed with this kit\n";
    (void)standInsWanted;
#endif

    // 3. Start the kit and look at what could not start.
    const KitStartResult started = StartKit(runtime);
    std::cout << "kit started: " << started.ToString() << "\n";
    if (!started.Ok())
        return 1;

    if (audio)
        hear(runtime);

    AnalyticsDebugView analytics;  // every analytics call as it is delivered

    // 4. Consent: the kit asks by itself; the player answers the dialog when it shows.
    std::optional<bool> consent;
    GDPRConsentManager::RegisterConsentedCallback([&consent](bool allowed) { consent = allowed; });
#if defined(VANTREL_EXAMPLE_STANDINS)
    if (standIns &&
        playUntil(
            runtime, [&] { return consent || standIns->ConsentDialogShowing(); }, 10) &&
        !consent) {
        standIns->AnswerConsentDialog(true);
        std::cout << "consent dialog answered: accept\n";
    }
#endif
    if (!playUntil(
            runtime, [&] { return consent.has_value(); }, 10)) {
        std::cerr << "vantrel_example: consent was never decided\n";
        return 1;
    }
    std::cout << "consent decided: " << (*consent ? "allowed" : "refused") << "\n";

    // 5. A custom event, seen as analytics delivers it.
    AnalyticsManager::Instance()->LogEvent("example_start", {AnalyticsParameter("launch", 1)});
    for (const std::string& line : analytics.Lines())
        std::cout << "analytics: " << line << "\n";

    // 6. A remote variable: the game starts the service and asks for a fetch.
    MAXRemoteConfig::Initialize();
    MAXRemoteConfig::Instance()->LoadVariables();
    playUntil(
        runtime, [] { return MAXRemoteConfig::Instance()->GetFetchRecord().updates > 0; }, 5);
    std::cout << "remote variable difficulty: "
              << MAXRemoteConfig::Instance()->GetStringVariable("difficulty", "normal") << "\n";

    // 7. A stage cleared: the service resumes after the furthest saved stage.
    StageService stages = StageService::FromAsset("StageCatalogue");
    const StageInfo* stage = stages.RestoreStageInfo();
    if (!stage) {
        std::cerr << "vantrel_example: the catalogue has no first stage\n";
        return 1;
    }
    stages.SaveProgress(*stage);
    std::cout << "stage cleared: " << stage->Index() << " (" << stages.Progress()->Count() << " of "
              << stages.Catalogue()->StageInfos().size() << " saved)\n";

    // 8. Ads, by the game's own placements.
    AdManager& ads = *AdManager::Instance();
    std::string banner = "no answer";
    ads.LoadBannerAd(AdCategory::Banner, [&banner](AdCategory, bool loaded) {
        banner = loaded ? "loaded" : "not loaded";
    });
    ads.SetBannerAdPosition(AdCategory::Banner, BannerAdPosition::Bottom);
    ads.ShowBannerAd(AdCategory::Banner);
    playUntil(
        runtime, [&] { return banner != "no answer"; }, 5);
    std::cout << "banner Banner: " << banner << "\n";

    // The break: an interstitial when one can be shown, else the reason.
    playUntil(
        runtime, [&] { return ads.CheckInterstitial(AdCategory::Break).CanShow(); }, 5);
    const InterstitialCheck check = ads.CheckInterstitial(AdCategory::Break);
    if (check.CanShow()) {
        std::optional<bool> shown;
        ads.ShowInterstitial(AdCategory::Break, [&shown](AdCategory, bool ok) { shown = ok; });
        playUntil(
            runtime, [&] { return shown.has_value(); }, 10);
        std::cout << "interstitial Break: " << (shown.value_or(false) ? "shown" : "not shown")
                  << "\n";
    } else {
        std::cout << "interstitial Break: not shown (" << check.ToString() << ")\n";
    }

    // A rewarded video to continue.
    playUntil(
        runtime, [&] { return ads.IsRewardBasedVideoAdLoaded(AdCategory::Continue); }, 5);
    if (ads.IsRewardBasedVideoAdLoaded(AdCategory::Continue)) {
        std::optional<bool> rewarded;
        ads.ShowRewardBasedVideoAd(
            AdCategory::Continue,
            [&rewarded](AdCategory, bool, bool reward) { rewarded = reward; });
        playUntil(
            runtime, [&] { return rewarded.has_value(); }, 10);
        std::cout << "rewarded video Continue: "
                  << (rewarded.value_or(false) ? "rewarded" : "not rewarded") << "\n";
    } else {
        std::cout << "rewarded video Continue: not loaded\n";
    }

    // 9. A clean quit: the settings store is saved.
    runtime.Quit();
    std::cout << "quit after " << runtime.FrameCount() << " frames\n";
    return 0;
}
