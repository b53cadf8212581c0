// vantrel_example: the smallest game on the kit. It creates the runtime with the kit's
// start-up hooks, plays a few frames, clears a stage (saved progress), asks the ad manager
// for a banner at the bottom of the screen and quits. With --audio it first plays its music
// (faded in) and an effect on the sound device, in real time.
//
//   vantrel_example [--data DIR] [--assets DIR] [--audio]

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "vantrel/ads/AdManager.h"
#include "vantrel/audio/AudioManager.h"
#include "vantrel/core/BannerAdPosition.h"
#include "vantrel/core/category/AdCategory.h"
#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/audio/DeviceAudioOutput.h"
#include "vantrel/engine/storage/DataAssets.h"
#include "vantrel/engine/base/Injection.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/stages/StageInfoRepository.h"
#include "vantrel/stages/StageProgressInfoRepository.h"
#include "vantrel/stages/StageService.h"

namespace {

void play(Vantrel::Engine::Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i)
        runtime.Tick(1.0 / 60.0);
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
    using namespace Vantrel;
    std::filesystem::path data = std::filesystem::current_path() / "example-data";
    std::filesystem::path assets = VANTREL_EXAMPLE_ASSETS;
    bool audio = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--audio") {
            audio = true;
        } else {
            std::cerr << "usage: vantrel_example [--data DIR] [--assets DIR] [--audio]\n";
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        std::cerr << "vantrel_example: cannot create " << data << ": " << ec.message() << "\n";
        return 1;
    }

    Engine::RuntimeOptions options;
    options.dataDirectory = data;
    options.assetRoot = assets;
    options.startupHooks = KitStartupHooks();
    if (audio)
        options.audioOutput = Engine::AudioOutputChoice::Device;
    Engine::Runtime runtime(options);
    runtime.Start();
    play(runtime, 30);
    if (audio)
        hear(runtime);

    // A stage cleared: the service resumes after the furthest saved stage.
    const auto catalogue = runtime.Assets().Load<StageInfoRepository>("StageCatalogue");
    if (!catalogue) {
        std::cerr << "vantrel_example: the StageCatalogue asset is missing in " << assets << "\n";
        return 1;
    }
    const auto progress = StageProgressInfoRepository::GetOrCreate();
    Engine::InjectionContainer container;
    container.Bind(catalogue).Bind(progress);
    StageService stages;
    container.InjectInto(stages);
    const StageInfo* stage = stages.RestoreStageInfo();
    if (!stage) {
        std::cerr << "vantrel_example: the catalogue has no first stage\n";
        return 1;
    }
    stages.SaveProgress(*stage);
    std::cout << "stage cleared: " << stage->Index() << " (" << progress->Count() << " of "
              << catalogue->StageInfos().size() << " saved)\n";

    // A banner, through the ad manager.
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsInitialized()) {
        std::cerr << "vantrel_example: the ad manager did not start\n";
        return 1;
    }
    const AdCategory banner = ToAdCategory("0");
    std::string answer = "no answer";
    ads->LoadBannerAd(
        banner, [&answer](AdCategory, bool loaded) { answer = loaded ? "loaded" : "not loaded"; });
    ads->SetBannerAdPosition(banner, BannerAdPosition::Bottom);
    ads->ShowBannerAd(banner);
    play(runtime, 60);
    std::cout << "banner 0 requested: " << answer << "\n";

    runtime.Quit();
    std::cout << "quit after " << runtime.FrameCount() << " frames\n";
    return 0;
}
