/*
 * Turns sound files, byte buffers or ready-made samples into immutable clips. Both Decode
 * overloads hand raw bytes to the decoder, pass its result through fromDecoded to reduce it to at
 * most two channels, and end in the constructor, as FromSamples does directly. The constructor is
 * thus the one place where the format is checked and the guard frame is added. Clips leave here as
 * shared pointers to const.
 */
#include "vantrel/engine/audio/AudioClip.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string_view>

#include "vantrel/engine/audio/internal/AudioDecoders.h"

namespace Vantrel::Engine {
namespace {

std::string describe(const std::filesystem::path& file) {
    return "audio clip \"" + file.string() + "\"";
}

}  // namespace

AudioClip::AudioClip(std::string n, int rate, int ch, std::vector<float> s)
    : name(std::move(n)), sampleRate(rate), channels(ch), samples(std::move(s)) {
    // This check comes first because the channel count divides the sample count further down.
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
    // Frames are counted before the guard frame is appended, so it is not part of the length: 6
    // stereo samples give 3 frames, and the vector then grows to 8.
    frames = samples.size() / static_cast<std::size_t>(channels);
    samples.resize(samples.size() + static_cast<std::size_t>(channels), 0.0f);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                        int channels, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels,
                                             std::move(samples));
}

namespace {

// A clip from a decoder's result: files with more than two channels keep their first two.
std::shared_ptr<const AudioClip> fromDecoded(AudioDecoding::DecodedAudio decoded,
                                             std::string name) {
    // The channel count must be at least 1 here, since it divides the sample count.
    const auto fileChannels = static_cast<std::size_t>(decoded.channels);
    const std::size_t frames = decoded.samples.size() / fileChannels;
    const int channels = decoded.channels >= 2 ? 2 : 1;
    if (decoded.channels > 2) {
        std::vector<float> stereo(frames * 2);
        for (std::size_t f = 0; f < frames; ++f) {
            // The read index strides by the file's channel count and the write index by two. With
            // 6 channels, frame 2 takes samples 12 and 13 into slots 4 and 5.
            stereo[2 * f] = decoded.samples[f * fileChannels];
            stereo[2 * f + 1] = decoded.samples[f * fileChannels + 1];
        }
        decoded.samples = std::move(stereo);
    }
    return std::make_shared<const AudioClip>(std::move(name), decoded.sampleRate, channels,
                                             std::move(decoded.samples));
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::filesystem::path& file) {
    const std::string what = describe(file);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AudioClipError(what + ": cannot be opened: " + std::strerror(errno));
    // The whole file is read into memory, because the decoder works on one contiguous block.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad())
        throw AudioClipError(what + ": cannot be read: " + std::strerror(errno));
    return fromDecoded(AudioDecoding::Decode(bytes, what), file.stem().string());
}

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::string& source,
                                                   std::string_view bytes) {
    // The view only borrows the caller's bytes, which have to stay alive until decoding returns.
    const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    return fromDecoded(AudioDecoding::Decode(view, describe(source)),
                       std::filesystem::path(source).stem().string());
}

}  // namespace Vantrel::Engine
