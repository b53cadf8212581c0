// libFuzzer's entry for one target (VANTREL_FUZZ_TARGET names its function). A Finding, or
// any other exception that leaves the target, stops the run with the input saved.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "vantrel/engine/base/EngineLog.h"
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers log every unreadable input; the run would be all log.
    Vantrel::Engine::EngineLog::SetConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Vantrel::Fuzz::VANTREL_FUZZ_TARGET(Vantrel::Fuzz::Input(data, size));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz finding: %s\n", e.what());
        std::abort();
    }
    return 0;
}
