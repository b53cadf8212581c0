/*
 * Connects a device thread to the mix it plays and supplies the platform's output. Fill, on the
 * device thread, draws from the attached mix, while a failure reaches the game thread through an
 * atomic flag and a text under a mutex. Without SDL2 the output comes from the registered factory.
 */
#include "vantrel/engine/audio/DeviceAudioOutput.h"

#include <algorithm>
#include <stdexcept>

#include "vantrel/engine/audio/internal/DeviceMix.h"
#ifdef VANTREL_WITH_SDL2
#include "vantrel/engine/audio/internal/SdlAudioOutput.h"
#endif

namespace Vantrel::Engine {
namespace {

// A function-local static is built on first use, so another file's static initialiser can register
// a factory whatever order those initialisers run in.
PlatformAudioOutputFactory& registered() {
    static PlatformAudioOutputFactory factory;
    return factory;
}

}  // namespace

DeviceAudioOutput::~DeviceAudioOutput() = default;

void DeviceAudioOutput::Attach(std::shared_ptr<DeviceMix> m) {
    mix = std::move(m);
}

std::uint64_t DeviceAudioOutput::Underruns() const {
    return mix ? mix->Underruns() : 0;
}

std::optional<std::string> DeviceAudioOutput::Failure() const {
    if (!failed.load(std::memory_order_acquire))
        return std::nullopt;
    std::lock_guard lock(failureMutex);
    return failure;
}

void DeviceAudioOutput::Fill(float* stereoOut, std::size_t frames) {
    if (mix) {
        mix->Fill(stereoOut, frames);
    } else {
        std::fill(stereoOut, stereoOut + 2 * frames, 0.0f);
    }
}

void DeviceAudioOutput::CountUnderruns(std::uint64_t count) {
    if (mix && count > 0)
        mix->CountUnderruns(count);
}

void DeviceAudioOutput::ReportFailure(std::string reason) {
    std::lock_guard lock(failureMutex);
    // The text is set before the release store below, so a reader that sees the flag also finds a
    // reason.
    if (!failure)
        failure = std::move(reason);
    failed.store(true, std::memory_order_release);
}

std::unique_ptr<AudioOutput> MakePlatformAudioOutput() {
#ifdef VANTREL_WITH_SDL2
    return std::make_unique<SdlAudioOutput>();
#else
    if (registered())
        return registered()();
    throw std::runtime_error("this build has no sound device output");
#endif
}

void RegisterPlatformAudioOutput(PlatformAudioOutputFactory factory) {
    registered() = std::move(factory);
}

}  // namespace Vantrel::Engine
