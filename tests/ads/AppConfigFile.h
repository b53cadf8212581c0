#pragma once
// An app configuration written as the test runtime's "AppConfig" asset.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "vantrel/core/AppConfig.h"
#include "vantrel/engine/storage/DataAssets.h"
#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/engine/Runtime.h"

namespace Vantrel::Testing {

// Writes the configuration as the runtime's "AppConfig" asset and drops any loaded copy.
inline void WriteAppConfig(Engine::Runtime& runtime, const AppConfig& config) {
    const std::filesystem::path file = runtime.Options().assetRoot / "AppConfig.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Engine::ToJson(config);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    out.close();
    runtime.Assets().Unload("AppConfig");
}

inline void WriteAdUnits(Engine::Runtime& runtime, std::vector<MAXAdsAdUnitConfig> units,
                         AdManagerConfig manager = {}, PrivacySettingConfig privacy = {}) {
    AppConfig config;
    config.MAXAds.Android.AdUnitList = std::move(units);
    config.AdManager = manager;
    config.PrivacySetting = privacy;
    WriteAppConfig(runtime, config);
}

}  // namespace Vantrel::Testing
