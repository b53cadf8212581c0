#pragma once
// MAXAdsSettingUpdater: keeps the AdCategory enumeration in step with the configured ad
// units. Update rewrites the generated header, one member per configured unit of each
// platform, under the project directory. An editing-time tool: nothing in the running app
// calls it.

#include <filesystem>
#include <string_view>

#include "tools/AppConfigUpdater.h"

namespace Vantrel {

class MAXAdsSettingUpdater final : public AppConfigUpdater {
public:
    // The generated header, relative to the project directory.
    static constexpr std::string_view adCategoryCsFilePath =
        "Assets/Scripts/Vantrel/Managers/GeneratedScripts/AdCategory.h";

    // The project the header is written into; by default the current directory.
    explicit MAXAdsSettingUpdater(
        std::filesystem::path projectDirectory = std::filesystem::current_path());

    // Reads the app configuration ("AppConfig" of the current runtime's assets) and
    // replaces the header. Throws std::runtime_error when there is no app configuration
    // (before the file is touched) and std::filesystem::filesystem_error when the file
    // cannot be deleted or written.
    void Update() override;

    std::filesystem::path HeaderPath() const { return projectDirectory / adCategoryCsFilePath; }

private:
    void createEnumClass();

    std::filesystem::path projectDirectory;
};

}  // namespace Vantrel
