#pragma once
// SdlAudioOutput: the desktop's sound device through SDL2. SDL's audio thread calls back for
// every block the device wants (10 ms at the mixer's rate) and the block is mixed right there
// from the game thread's hand-over. A callback that comes more than a block late counts as an
// underrun (the device had nothing to play meanwhile). SDL_AUDIODRIVER chooses the driver as
// usual ("disk" writes what would be heard to SDL_DISKAUDIOFILE).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "vantrel/engine/audio/DeviceAudioOutput.h"

namespace Vantrel::Engine {

class SdlAudioOutput final : public DeviceAudioOutput {
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;

    // Opens the default device for 32-bit float stereo at the mixer's rate (SDL converts if
    // the device wants something else) and starts it; std::runtime_error with SDL's reason
    // when there is no device.
    void Open(int sampleRate) override;
    std::optional<std::string> Failure() const override;
    std::string Describe() const override;

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);
    void close();

    std::uint32_t deviceId = 0;
    bool subsystemUp = false;
    std::string driver;
    int blockFrames = 0;
    std::chrono::steady_clock::duration blockDuration{};
    std::chrono::steady_clock::time_point lastCallback{};  // the audio thread's alone
};

}  // namespace Vantrel::Engine
