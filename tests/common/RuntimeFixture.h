#pragma once
// The fixture most tests share: a runtime on a virtual clock with a temporary data folder
// and the engine log captured.

#include <gtest/gtest.h>

#include <memory>

#include "vantrel/engine/Runtime.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace Vantrel::Testing {

// Where the fixture's virtual UTC clock starts.
inline constexpr std::int64_t kVirtualUtcStart = Engine::kVirtualUtcStartTicks;

class RuntimeFixture : public ::testing::Test {
protected:
    // Options the runtime is made with; a test may adjust them before calling MakeRuntime.
    Engine::RuntimeOptions DefaultOptions() const {
        Engine::RuntimeOptions o;
        o.dataDirectory = data.Path();
        o.assetRoot = data.Path() / "assets";
        o.virtualUtcStartTicks = kVirtualUtcStart;
        return o;
    }

    Engine::Runtime& MakeRuntime(Engine::RuntimeOptions options) {
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>(std::move(options));
        return *runtime;
    }

    Engine::Runtime& Rt() {
        if (!runtime)
            MakeRuntime(DefaultOptions());
        return *runtime;
    }

    // Ticks `frames` frames of `dt` seconds each.
    void Tick(int frames = 1, double dt = 1.0 / 64.0) {
        for (int i = 0; i < frames; ++i)
            Rt().Tick(dt);
    }

    // The runtime exists from the start of each test; MakeRuntime replaces it.
    void SetUp() override { MakeRuntime(DefaultOptions()); }
    void TearDown() override { runtime.reset(); }

    LogCapture log;
    TempDir data;
    std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace Vantrel::Testing
