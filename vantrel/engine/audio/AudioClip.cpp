#include "vantrel/engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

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

namespace {

// Decodes an opened sound file; `what` names it in errors.
std::shared_ptr<const AudioClip> decodeOpened(SNDFILE* opened, const SF_INFO& info,
                                              const std::string& what, std::string name) {
    std::unique_ptr<SNDFILE, SndFileCloser> sf(opened);
    if (!sf)
        throw AudioClipError(what + ": " + sf_strerror(nullptr));
    if (info.channels < 1 || info.samplerate <= 0 || info.frames < 0)
        throw AudioClipError(what + ": no usable audio stream");
    const auto fileChannels = static_cast<std::size_t>(info.channels);
    if (static_cast<std::uint64_t>(info.frames) >
        std::numeric_limits<std::size_t>::max() / sizeof(float) / fileChannels)
        throw AudioClipError(what + ": too long to hold in memory");

    std::vector<float> decoded(static_cast<std::size_t>(info.frames) * fileChannels);
    // Vorbis streams may hold fewer frames than the header announced; keep what came.
    const sf_count_t read = sf_readf_float(sf.get(), decoded.data(), info.frames);
    if (read < 0 || (read == 0 && info.frames > 0))
        throw AudioClipError(what + ": " + sf_strerror(sf.get()));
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
    return std::make_shared<const AudioClip>(std::move(name), info.samplerate, channels,
                                             std::move(decoded));
}

// libsndfile reading a file held in memory.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t position = 0;
};

SF_VIRTUAL_IO memoryIo() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
    };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        auto* f = static_cast<MemoryFile*>(user);
        const auto size = static_cast<sf_count_t>(f->bytes.size());
        sf_count_t next = whence == SEEK_SET   ? offset
                          : whence == SEEK_CUR ? f->position + offset
                                               : size + offset;
        if (next < 0 || next > size)
            return -1;
        f->position = next;
        return next;
    };
    io.read = [](void* out, sf_count_t count, void* user) -> sf_count_t {
        auto* f = static_cast<MemoryFile*>(user);
        const auto size = static_cast<sf_count_t>(f->bytes.size());
        const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->position));
        std::memcpy(out, f->bytes.data() + f->position, static_cast<std::size_t>(n));
        f->position += n;
        return n;
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* user) -> sf_count_t { return static_cast<MemoryFile*>(user)->position; };
    return io;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* opened = sf_open(file.c_str(), SFM_READ, &info);
    return decodeOpened(opened, info, describe(file), file.stem().string());
}

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::string& source,
                                                   std::string_view bytes) {
    SF_INFO info{};
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io = memoryIo();
    SNDFILE* opened = sf_open_virtual(&io, SFM_READ, &info, &memory);
    return decodeOpened(opened, info, "audio clip \"" + source + "\"",
                        std::filesystem::path(source).stem().string());
}

}  // namespace Vantrel::Engine
