#include "tools/MAXAdsSettingUpdater.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "vantrel/core/AppConfig.h"
#include "tools/AdCategorySource.h"

namespace Vantrel {
namespace {

std::vector<std::string> categoriesOf(const MAXAdsConfigPlatform& platform) {
    std::vector<std::string> names;
    names.reserve(platform.AdUnitList.size());
    for (const MAXAdsAdUnitConfig& unit : platform.AdUnitList)
        names.push_back(unit.Category);
    return names;
}

[[noreturn]] void failWrite(const std::filesystem::path& file) {
    throw std::filesystem::filesystem_error("MAXAdsSettingUpdater: cannot write the file", file,
                                            std::make_error_code(std::errc::io_error));
}

}  // namespace

MAXAdsSettingUpdater::MAXAdsSettingUpdater(std::filesystem::path project)
    : projectDirectory(std::move(project)) {}

void MAXAdsSettingUpdater::Update() {
    createEnumClass();
}

void MAXAdsSettingUpdater::createEnumClass() {
    const AppConfig* config = AppConfig::Instance();
    if (!config) {
        throw std::runtime_error(
            "MAXAdsSettingUpdater: there is no \"AppConfig\" asset to generate AdCategory from");
    }
    // The whole text first: a configuration that cannot be read leaves the file alone.
    const std::string text =
        AdCategorySource(categoriesOf(config->MAXAds.IOS), categoriesOf(config->MAXAds.Android));

    const std::filesystem::path file = HeaderPath();
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    // Binary, so that the text's line ends and its UTF-8 bytes reach the file unchanged (and
    // without a byte-order mark).
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        failWrite(file);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out)
        failWrite(file);
}

}  // namespace Vantrel
