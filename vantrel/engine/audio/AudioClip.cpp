#include "vantrel/engine/audio/AudioClip.h"

#include <sndfile.h>

#include <limits>

namespace Vantrel::Engine {
namespace {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

std::string describe(const std::filesystem::path& file) {
    return "audio clip \"" + file.string() + "\"";
}

}  // namespace

AudioClip::AudioClip(std::string n, int rate, int ch, std::vector<float> s)
    : name(std::move(n)), sampleRate(rate), channels(ch), samples(std::move(s)) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument(name + ": an audio clip has 1 or 2 channels, not " +
                                    std::to_string(channels));
    if (sampleRate <= 0)
        throw std::invalid_argument(name + ": sample rate must be positive, not " +
                                    std::to_string(sampleRate));
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument(name + ": " + std::to_string(samples.size()) +
                                    " samples do not make whole frames of " +
                                    std::to_string(channels) + " channels");
    frames = samples.size() / static_cast<std::size_t>(channels);
    samples.resize(samples.size() + static_cast<std::size_t>(channels), 0.0f);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                        int channels, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels,
                                             std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::filesystem::path& file) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> sf(sf_open(file.c_str(), SFM_READ, &info));
    if (!sf)
        throw AudioClipError(describe(file) + ": " + sf_strerror(nullptr));
    if (info.channels < 1 || info.samplerate <= 0 || info.frames < 0)
        throw AudioClipError(describe(file) + ": no usable audio stream");
    const auto fileChannels = static_cast<std::size_t>(info.channels);
    if (static_cast<std::uint64_t>(info.frames) >
        std::numeric_limits<std::size_t>::max() / sizeof(float) / fileChannels)
        throw AudioClipError(describe(file) + ": too long to hold in memory");

    std::vector<float> decoded(static_cast<std::size_t>(info.frames) * fileChannels);
    // Vorbis streams may hold fewer frames than the header announced; keep what came.
    const sf_count_t read = sf_readf_float(sf.get(), decoded.data(), info.frames);
    if (read < 0 || (read == 0 && info.frames > 0))
        throw AudioClipError(describe(file) + ": " + sf_strerror(sf.get()));
    const auto frames = static_cast<std::size_t>(read);
    decoded.resize(frames * fileChannels);

    const int channels = info.channels >= 2 ? 2 : 1;
    if (info.channels > 2) {
        std::vector<float> stereo(frames * 2);
        for (std::size_t f = 0; f < frames; ++f) {
            stereo[2 * f] = decoded[f * fileChannels];
            stereo[2 * f + 1] = decoded[f * fileChannels + 1];
        }
        decoded = std::move(stereo);
    }
    return std::make_shared<const AudioClip>(file.stem().string(), info.samplerate, channels,
                                             std::move(decoded));
}

}  // namespace Vantrel::Engine
