// vantrel_example: the smallest game on the kit. It creates the runtime with the kit's
// start-up hooks, plays a few frames, clears a stage (saved progress), asks the ad manager
// for a banner at the bottom of the screen and quits. With --java it first starts the desktop
// Java VM with the kit's own bridge jar, as a desktop host of the simulated device does.
//
//   vantrel_example [--data DIR] [--assets DIR] [--java]

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "vantrel/ads/AdManager.h"
#include "vantrel/core/BannerAdPosition.h"
#include "vantrel/core/category/AdCategory.h"
#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/Injection.h"
#include "vantrel/engine/java/JavaVm.h"
#include "vantrel/engine/storage/DataAssets.h"
#include "vantrel/stages/StageInfoRepository.h"
#include "vantrel/stages/StageProgressInfoRepository.h"
#include "vantrel/stages/StageService.h"

namespace {

void play(Vantrel::Engine::Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i)
        runtime.Tick(1.0 / 60.0);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Vantrel;
    std::filesystem::path data = std::filesystem::current_path() / "example-data";
    std::filesystem::path assets = VANTREL_EXAMPLE_ASSETS;
    bool java = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--java") {
            java = true;
        } else {
            std::cerr << "usage: vantrel_example [--data DIR] [--assets DIR] [--java]\n";
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        std::cerr << "vantrel_example: cannot create " << data << ": " << ec.message() << "\n";
        return 1;
    }

    if (java) {
        // No jar named: the kit finds its own.
        try {
            Engine::Java::StartEmbeddedVm({});
        } catch (const std::exception& e) {
            std::cerr << "vantrel_example: the Java VM did not start: " << e.what() << "\n";
            return 1;
        }
        std::cout << "java vm started with " << Engine::Java::DefaultBridgeJar().string() << "\n";
    }

    Engine::RuntimeOptions options;
    options.dataDirectory = data;
    options.assetRoot = assets;
    options.startupHooks = KitStartupHooks();
    Engine::Runtime runtime(options);
    runtime.Start();
    play(runtime, 30);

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
