/*
 * Opens the sound device and keeps it fed. Open starts SDL's audio subsystem, sets the fields the
 * callback reads, opens the device and unpauses it last. From then on SDL's audio thread enters
 * callback, which times the gap since the previous call and passes the buffer on to Fill. close
 * undoes whatever part of this was reached, so it serves a reopening, a failed opening and the
 * destructor alike.
 */
#include "vantrel/engine/audio/internal/SdlAudioOutput.h"

#include <SDL.h>

#include <stdexcept>

namespace Vantrel::Engine {

SdlAudioOutput::~SdlAudioOutput() {
    close();
}

void SdlAudioOutput::close() {
    if (deviceId != 0) {
        SDL_CloseAudioDevice(deviceId);  // waits for a callback under way
        deviceId = 0;
    }
    if (subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp = false;
    }
}

void SdlAudioOutput::Open(int sampleRate) {
    close();
    if (!Attached())
        throw std::logic_error("SdlAudioOutput: opened without a mix (the mixer attaches it)");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("SDL2 audio: ") + SDL_GetError());
    subsystemUp = true;
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name ? name : "?";

    // At 48000 Hz this is 480 frames, so blockDuration is 10 ms and a gap above 20 ms counts as an
    // underrun.
    blockFrames = std::max(1, sampleRate / 100);
    blockDuration = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(blockFrames) / sampleRate));
    lastCallback = {};
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(blockFrames);
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    deviceId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (deviceId == 0) {
        // Copied before close(), whose SDL calls could replace the error text.
        const std::string reason = SDL_GetError();
        close();
        throw std::runtime_error("SDL2 audio (" + driver + "): no device: " + reason);
    }
    SDL_PauseAudioDevice(deviceId, 0);
}

void SdlAudioOutput::callback(void* user, std::uint8_t* stream, int bytes) {
    auto& self = *static_cast<SdlAudioOutput*>(user);
    const auto now = std::chrono::steady_clock::now();
    // The zero time point set by Open marks the first call, which has no gap to measure.
    if (self.lastCallback != std::chrono::steady_clock::time_point{}) {
        const auto gap = now - self.lastCallback;
        if (gap > 2 * self.blockDuration)
            self.CountUnderruns(1);
    }
    self.lastCallback = now;
    // Two floats a frame: 3840 bytes are 480 frames.
    const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
    self.Fill(reinterpret_cast<float*>(stream), frames);
}

std::optional<std::string> SdlAudioOutput::Failure() const {
    if (auto failure = DeviceAudioOutput::Failure())
        return failure;
    if (deviceId != 0 && SDL_GetAudioDeviceStatus(deviceId) == SDL_AUDIO_STOPPED)
        return "the device stopped";
    return std::nullopt;
}

std::string SdlAudioOutput::Describe() const {
    return "SDL2 " + driver;
}

}  // namespace Vantrel::Engine
