/*
 * Writes mixed float frames to a 16-bit stereo WAV file. Open creates the file with a header for
 * zero frames, and each Write appends converted samples, then goes back to patch the two size
 * fields. The open file lives in a Handle whose destructor closes it; without a Handle, Write does
 * nothing. The frame count ties the calls together, as the sizes are worked out from it.
 */
#include "vantrel/engine/audio/AudioOutput.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vantrel::Engine {
namespace {

// Stores the low byte first whatever the host's byte order, as WAV requires: 0x1234 becomes 0x34,
// 0x12.
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Full scale is 2^15, as the reader reads it back; what lies beyond is clipped.
std::int16_t toPcm16(float sample) {
    const float scaled = sample * 32768.0f;
    // The negated test catches NaN as well as large values: NaN gives 0, while 1.0 scales to 32768
    // and is held at 32767.
    if (!(scaled < 32767.0f))
        return std::isnan(scaled) ? 0 : 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return static_cast<std::int16_t>(std::lrintf(scaled));
}

constexpr std::size_t kHeaderBytes = 44;

}  // namespace

struct WavFileAudioOutput::Handle {
    std::FILE* file = nullptr;
    std::vector<std::uint8_t> buffer;
    ~Handle() {
        if (file)
            std::fclose(file);
    }
};

WavFileAudioOutput::WavFileAudioOutput(std::filesystem::path f) : file(std::move(f)) {}

// Defined here because the unique_ptr needs the complete Handle type to delete it.
WavFileAudioOutput::~WavFileAudioOutput() = default;

void WavFileAudioOutput::Open(int sampleRate) {
    // An earlier file is closed first, since opening with "wb" truncates the same path.
    handle.reset();
    auto h = std::make_unique<Handle>();
    h->file = std::fopen(file.c_str(), "wb");
    if (!h->file)
        throw std::runtime_error("cannot write the audio file \"" + file.string() +
                                 "\": " + std::strerror(errno));
    std::uint8_t header[kHeaderBytes] = {};
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 while there is no data.
    put32(header + 4, 36);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 1);  // PCM
    put16(header + 22, 2);
    put32(header + 24, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: two channels of two bytes make 4 per frame, so 48000 Hz gives 192000.
    put32(header + 28, static_cast<std::uint32_t>(sampleRate) * 4);
    put16(header + 32, 4);
    put16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    if (std::fwrite(header, 1, kHeaderBytes, h->file) != kHeaderBytes || std::fflush(h->file) != 0)
        throw std::runtime_error("cannot write the audio file \"" + file.string() +
                                 "\": " + std::strerror(errno));
    // The handle is kept only once the header is on its way to the file; after a failure it stays
    // empty.
    handle = std::move(h);
    written = 0;
}

void WavFileAudioOutput::Write(const float* stereoFrames, std::size_t frames) {
    if (!handle || frames == 0)
        return;
    // Summed in 64 bits so the limit check cannot wrap. With 1000 frames written and 1024 more,
    // the data is 8096 bytes and the RIFF size 8132.
    const std::uint64_t dataBytes = (static_cast<std::uint64_t>(written) + frames) * 4;
    if (dataBytes + kHeaderBytes > 0xFFFFFFFFu)
        throw std::runtime_error("the audio file \"" + file.string() +
                                 "\" reached the 4 GB limit of a WAV file");
    auto& bytes = handle->buffer;
    bytes.resize(frames * 4);
    for (std::size_t i = 0; i < 2 * frames; ++i)
        put16(bytes.data() + 2 * i, static_cast<std::uint16_t>(toPcm16(stereoFrames[i])));
    std::uint8_t size[4];
    std::FILE* f = handle->file;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The header follows every write, so the file is whole whenever the process ends.
    put32(size, static_cast<std::uint32_t>(dataBytes + kHeaderBytes - 8));
    // The chain stops at the first failing call, so no later step runs on a misplaced file
    // position.
    ok = ok && std::fseek(f, 4, SEEK_SET) == 0 && std::fwrite(size, 1, 4, f) == 4;
    put32(size, static_cast<std::uint32_t>(dataBytes));
    ok = ok && std::fseek(f, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, f) == 4;
    // Back to the end, because the next Write appends from wherever the position is.
    ok = ok && std::fseek(f, 0, SEEK_END) == 0 && std::fflush(f) == 0;
    if (!ok)
        throw std::runtime_error("writing the audio file \"" + file.string() +
                                 "\" failed: " + std::strerror(errno));
    written += frames;
}

void WavFileAudioOutput::Close() {
    handle.reset();
}

}  // namespace Vantrel::Engine
