/*
 * Gives the fuzz targets one scratch folder and one runtime per process, both built on first use,
 * and reports a broken check by throwing a Finding prefixed with the target's name.
 */
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include "vantrel/engine/Runtime.h"
#include "tests/fuzz/FuzzTargets.h"

namespace Vantrel::Fuzz {
namespace {

struct Scratch {
    Scratch() {
        std::error_code ignored;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ignored))
            base = std::filesystem::temp_directory_path();
        // The process id keeps parallel runs apart: process 4242 gets vantrel-fuzz-4242.
        path = base / ("vantrel-fuzz-" + std::to_string(::getpid()));
        // Ids are reused, so files left by a killed run must go first.
        std::filesystem::remove_all(path, ignored);
        std::filesystem::create_directories(path);
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

void Fail(std::string_view target, std::string_view what) {
    throw Finding(std::string(target) + ": " + std::string(what));
}

const std::filesystem::path& ScratchDirectory() {
    static Scratch scratch;
    return scratch.path;
}

Engine::Runtime& SharedRuntime() {
    // Made after the scratch folder, so destroyed before it.
    static Engine::Runtime runtime([] {
        Engine::RuntimeOptions options;
        // This call inside the initializer is what completes the scratch folder first.
        options.dataDirectory = ScratchDirectory() / "data";
        options.assetRoot = ScratchDirectory() / "assets";
        // std::ofstream creates no folders, so this must exist before a target writes an asset.
        std::filesystem::create_directories(options.assetRoot);
        return options;
    }());
    return runtime;
}

}  // namespace Vantrel::Fuzz
