// The JSON data assets the kit reads: each input is the text of the asset's file, loaded the
// way the kit loads it (the Instance properties, or the runtime's assets by name). A file
// either becomes the record or fails with a JsonRecordError that names the file; a record
// that was read writes itself back as text that reads into the same record.

#include <fstream>
#include <string>

#include "vantrel/core/AppConfig.h"
#include "vantrel/core/AudioConfig.h"
#include "vantrel/engine/storage/DataAssets.h"
#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/presentation/ColorPalette.h"
#include "vantrel/presentation/TweenParam.h"
#include "vantrel/stages/StageInfoRepository.h"
#include "tests/fuzz/FuzzTargets.h"

namespace Vantrel::Fuzz {
namespace {

// Writes the input as the asset's file and forgets what was loaded before.
Engine::DataAssets& PrepareAsset(std::string_view name, Input input) {
    Engine::DataAssets& assets = SharedRuntime().Assets();
    assets.UnloadAll();
    std::ofstream file(assets.PathOf(name), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(input.data()),
               static_cast<std::streamsize>(input.size()));
    file.close();
    VANTREL_FUZZ_CHECK(name, file.good(), "the asset file could not be written");
    return assets;
}

// Loads through `load`; nullptr when the file was refused (as it should be, with the error
// naming it).
template <class T, class Load>
T* LoadOrRefused(std::string_view target, std::string_view name, Load load) {
    try {
        T* record = load();
        VANTREL_FUZZ_CHECK(target, record != nullptr, "an existing asset file loaded as no asset");
        return record;
    } catch (const Engine::JsonRecordError& error) {
        const std::string file = SharedRuntime().Assets().PathOf(name).string();
        VANTREL_FUZZ_CHECK(target, error.File() == file,
                           "the record error names \"" + error.File() + "\", not the file");
        return nullptr;
    }
}

// The record's text reads back into a record with the same text.
template <class T>
void CheckRoundTrip(std::string_view target, const T& record) {
    const std::string text = Engine::ToJson(record);
    std::unique_ptr<T> again;
    try {
        again = Engine::NewFromJson<T>(text);
    } catch (const Engine::JsonRecordError& error) {
        Fail(target, "a record's own text cannot be read back: " + std::string(error.what()));
    }
    VANTREL_FUZZ_CHECK(target, Engine::ToJson(*again) == text,
                       "a record's text changes when read back: " + text);
}

template <class T>
void CheckNamedAsset(std::string_view target, std::string_view name, Input input) {
    Engine::DataAssets& assets = PrepareAsset(name, input);
    if (T* record = LoadOrRefused<T>(target, name, [&] { return assets.Load<T>(name).get(); }))
        CheckRoundTrip(target, *record);
}

}  // namespace

void AppConfigRecord(Input input) {
    PrepareAsset("AppConfig", input);
    if (AppConfig* config = LoadOrRefused<AppConfig>("app_config", "AppConfig",
                                                     [] { return AppConfig::Instance(); }))
        CheckRoundTrip("app_config", *config);
}

void AudioConfigRecord(Input input) {
    PrepareAsset("AudioConfig", input);
    if (AudioConfig* config = LoadOrRefused<AudioConfig>("audio_config", "AudioConfig",
                                                         [] { return AudioConfig::Instance(); }))
        CheckRoundTrip("audio_config", *config);
}

void StageCatalogueRecord(Input input) {
    constexpr std::string_view target = "stage_catalogue";
    Engine::DataAssets& assets = PrepareAsset("StageCatalogue", input);
    const StageInfoRepository* catalogue = LoadOrRefused<StageInfoRepository>(
        target, "StageCatalogue",
        [&] { return assets.Load<StageInfoRepository>("StageCatalogue").get(); });
    if (!catalogue)
        return;
    CheckRoundTrip(target, *catalogue);
    // Every authored stage is found by its address, and its successor is the next one in
    // play order when it has one.
    for (const StageInfo& stage : catalogue->StageInfos()) {
        VANTREL_FUZZ_CHECK(target, (*catalogue)[stage.Index()] != nullptr,
                           "an authored stage is not found by its own address");
        const bool hasNext = catalogue->HasNext(stage.Index());
        VANTREL_FUZZ_CHECK(target, hasNext == (catalogue->Next(stage.Index()) != nullptr),
                           "HasNext and Next disagree");
    }
}

void ColorPaletteRecord(Input input) {
    constexpr std::string_view target = "color_palette";
    Engine::DataAssets& assets = PrepareAsset("ColorPalette", input);
    ColorPalette* palette = LoadOrRefused<ColorPalette>(
        target, "ColorPalette", [&] { return assets.Load<ColorPalette>("ColorPalette").get(); });
    if (!palette)
        return;
    CheckRoundTrip(target, *palette);
    if (palette->StageColors().empty()) {
        bool refused = false;
        try {
            palette->StageColor();
        } catch (const std::out_of_range&) {
            refused = true;
        }
        VANTREL_FUZZ_CHECK(target, refused, "an empty palette handed out a colour");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const Engine::Color color = palette->StageColor();
        bool authored = false;
        for (const Engine::Color& c : palette->StageColors())
            authored = authored || c == color;
        VANTREL_FUZZ_CHECK(target, authored, "a colour that is not in the palette was handed out");
    }
}

void TweenParamRecord(Input input) {
    constexpr std::string_view target = "tween_param";
    Engine::DataAssets& assets = PrepareAsset("TweenParam", input);
    const TweenParam* tween = LoadOrRefused<TweenParam>(
        target, "TweenParam", [&] { return assets.Load<TweenParam>("TweenParam").get(); });
    if (!tween)
        return;
    CheckRoundTrip(target, *tween);
    const auto ease = static_cast<std::int32_t>(tween->Ease);
    VANTREL_FUZZ_CHECK(target,
                       ease >= static_cast<std::int32_t>(Ease::Unset) &&
                           ease <= static_cast<std::int32_t>(Ease::InOutBounce),
                       "an Ease outside the enumeration was accepted: " + std::to_string(ease));
}

}  // namespace Vantrel::Fuzz
