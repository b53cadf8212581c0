#pragma once
// The fuzz targets: each feeds one input to one of the kit's readers through the entry point
// the kit itself uses, and checks what the reader promises. A broken promise is a Finding.
// The same functions run under libFuzzer (tests/fuzz/FuzzMain.cpp, the `fuzz` preset) and in
// the ordinary test suite, which replays the kept inputs (FuzzReplayTest.cpp).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Vantrel::Engine {
class Runtime;
}

namespace Vantrel::Fuzz {

using Input = std::span<const std::uint8_t>;

// A promise the code under test did not keep.
class Finding : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void Fail(std::string_view target, std::string_view what);

// A folder of this process for the targets' files, on a memory file system when there is
// one; removed when the process ends.
const std::filesystem::path& ScratchDirectory();

// The one runtime the targets share (its data and asset folders inside ScratchDirectory()).
Engine::Runtime& SharedRuntime();

inline std::string_view AsText(Input input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

void AppConfigRecord(Input input);
void AudioConfigRecord(Input input);
void StageCatalogueRecord(Input input);
void ColorPaletteRecord(Input input);
void TweenParamRecord(Input input);
void StoredProgress(Input input);
void SettingsStoreFile(Input input);
void AdCategoryGenerator(Input input);
void Utf8Utf16(Input input);
void ScenarioFile(Input input);
void RemoteNumber(Input input);
void WavClip(Input input);

struct Target {
    const char* name;  // its corpus folder's name
    void (*run)(Input);
};

inline constexpr Target kTargets[] = {
    {"app_config", AppConfigRecord},
    {"audio_config", AudioConfigRecord},
    {"stage_catalogue", StageCatalogueRecord},
    {"color_palette", ColorPaletteRecord},
    {"tween_param", TweenParamRecord},
    {"stored_progress", StoredProgress},
    {"settings_store", SettingsStoreFile},
    {"ad_category", AdCategoryGenerator},
    {"utf8_utf16", Utf8Utf16},
    {"scenario", ScenarioFile},
    {"remote_number", RemoteNumber},
    {"wav_clip", WavClip},
};

}  // namespace Vantrel::Fuzz

#define VANTREL_FUZZ_CHECK(target, condition, what)  \
    do {                                             \
        if (!(condition))                            \
            ::Vantrel::Fuzz::Fail((target), (what)); \
    } while (false)
