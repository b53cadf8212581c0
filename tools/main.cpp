// MAXAdsSettingUpdater: regenerates the AdCategory header from the app configuration.
//
//     MAXAdsSettingUpdater [--project DIR] [--assets DIR]
//
// --project: the project the header is written into (default: the current directory);
// --assets:  where the "AppConfig" asset lives (default: <project>/assets).
// The options are parsed with CLI11; --help prints its option list.

#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/MAXAdsSettingUpdater.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/EngineLog.h"

namespace {

constexpr const char* kUsage = "usage: MAXAdsSettingUpdater [--project DIR] [--assets DIR]";

int usage(std::string_view problem) {
    std::cerr << "MAXAdsSettingUpdater: " << problem << "\n" << kUsage << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app(
        "MAXAdsSettingUpdater: regenerates the AdCategory header from the app "
        "configuration.",
        "MAXAdsSettingUpdater");
    app.set_help_flag("-h,--help", "this text");
    app.allow_extras();  // reported below, as the generator always has
    std::string projectText, assetsText;
    // A folder option may be left without its folder: reported as the unexpected argument
    // it then is.
    auto folder = [&app](const char* name, std::string& into, const char* text) {
        return app.add_option(name, into, text)
            ->type_name("DIR")
            ->expected(0, 1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    CLI::Option* projectOption = folder("--project", projectText,
                                        "the project the header is written into (default: the "
                                        "current directory)");
    CLI::Option* assetsOption = folder("--assets", assetsText,
                                       "where the \"AppConfig\" asset lives (default: "
                                       "<project>/assets)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        return usage(e.what());
    }
    if (!app.remaining().empty())
        return usage("unexpected argument \"" + app.remaining().front() + "\"");
    for (CLI::Option* option : {projectOption, assetsOption}) {
        const std::string& text = option == projectOption ? projectText : assetsText;
        if (option->count() > 0 && (text.empty() || text.rfind("--", 0) == 0))
            return usage("unexpected argument \"" + option->get_name() + "\"");
    }
    std::filesystem::path project = std::filesystem::current_path();
    std::filesystem::path assets;
    if (projectOption->count() > 0)
        project = projectText;
    if (assetsOption->count() > 0)
        assets = assetsText;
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
