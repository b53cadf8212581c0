#include "vantrel/engine/audio/AudioOutput.h"

#include <sndfile.h>

#include <stdexcept>
#include <string>

namespace Vantrel::Engine {

struct WavFileAudioOutput::Handle {
    SNDFILE* sf = nullptr;
    ~Handle() {
        if (sf)
            sf_close(sf);
    }
};

WavFileAudioOutput::WavFileAudioOutput(std::filesystem::path f) : file(std::move(f)) {}

WavFileAudioOutput::~WavFileAudioOutput() = default;

void WavFileAudioOutput::Open(int sampleRate) {
    handle.reset();
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf)
        throw std::runtime_error("cannot write the audio file \"" + file.string() +
                                 "\": " + sf_strerror(nullptr));
    handle = std::make_unique<Handle>();
    handle->sf = sf;
    sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_command(sf, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    written = 0;
}

void WavFileAudioOutput::Write(const float* stereoFrames, std::size_t frames) {
    if (!handle || frames == 0)
        return;
    const sf_count_t done =
        sf_writef_float(handle->sf, stereoFrames, static_cast<sf_count_t>(frames));
    if (done != static_cast<sf_count_t>(frames))
        throw std::runtime_error("writing the audio file \"" + file.string() +
                                 "\" failed: " + sf_strerror(handle->sf));
    written += frames;
}

void WavFileAudioOutput::Close() {
    handle.reset();
}

}  // namespace Vantrel::Engine
