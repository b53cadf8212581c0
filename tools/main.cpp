// MAXAdsSettingUpdater: regenerates the AdCategory header from the app configuration.
//
//     MAXAdsSettingUpdater [--project DIR] [--assets DIR]
//
// --project: the project the header is written into (default: the current directory);
// --assets:  where the "AppConfig" asset lives (default: <project>/assets).

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/Runtime.h"
#include "tools/MAXAdsSettingUpdater.h"

namespace {

int usage(std::string_view problem) {
    std::cerr << "MAXAdsSettingUpdater: " << problem << "\n"
              << "usage: MAXAdsSettingUpdater [--project DIR] [--assets DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path project = std::filesystem::current_path();
    std::filesystem::path assets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--project" || arg == "--assets") && i + 1 < argc) {
            (arg == "--project" ? project : assets) = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            usage("regenerates the AdCategory header from the app configuration");
            return 0;
        } else {
            return usage("unexpected argument \"" + std::string(arg) + "\"");
        }
    }
    if (assets.empty())
        assets = project / "assets";

    try {
        Vantrel::Engine::RuntimeOptions options;
        options.assetRoot = assets;
        Vantrel::Engine::Runtime runtime(options);
        Vantrel::MAXAdsSettingUpdater updater(project);
        updater.Update();
        std::cout << "MAXAdsSettingUpdater: wrote " << updater.HeaderPath().string() << "\n";
    } catch (const std::exception& e) {
        // The updater's own errors already say who they come from.
        const std::string_view what = e.what();
        constexpr std::string_view prefix = "MAXAdsSettingUpdater: ";
        std::cerr << (what.starts_with(prefix) ? "" : prefix) << what << "\n";
        return 1;
    }
    return 0;
}
