// The WAV reader: RIFF chunks, then PCM (8-bit unsigned, 16, 24, 32-bit signed), 32-bit IEEE
// float or IMA ADPCM samples, as plain or WAVE_FORMAT_EXTENSIBLE headers give them. Integer
// samples are scaled by 2^-(bits-1), so full scale reads as -1 and just under 1.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/internal/AudioDecoders.h"

namespace Vantrel::Engine::AudioDecoding {
namespace {

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatFloat = 0x0003;
constexpr std::uint16_t kFormatImaAdpcm = 0x0011;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail every WAVE_FORMAT_EXTENSIBLE sub-format GUID shares after its first two bytes.
constexpr std::array<std::uint8_t, 14> kGuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Put together from single bytes, so neither the host's byte order nor the pointer's alignment
// matters.
std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The format chunk's fields. Once readFormat returns them, tag is PCM, float or IMA ADPCM and
// blockAlign is above 0, so DecodeWav can divide by it and step by it.
struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    std::size_t blockAlign = 0;
    int bits = 0;
    std::size_t samplesPerBlock = 0;  // IMA ADPCM
};

[[noreturn]] void fail(const std::string& what, const std::string& reason) {
    throw AudioClipError(what + ": " + reason);
}

// Reads the fixed 16 bytes, then the extension some tags need, then checks the fields against each
// other. The caller must have made sure that size bytes can be read at p. The decoders rely on
// these checks and do not repeat them.
Format readFormat(const std::uint8_t* p, std::size_t size, const std::string& what) {
    if (size < 16)
        fail(what, "the WAV format chunk is " + std::to_string(size) + " bytes, less than 16");
    Format f;
    f.tag = u16(p);
    f.channels = u16(p + 2);
    // Capped so that a rate of 2^31 or more does not turn negative in the int.
    f.sampleRate = static_cast<int>(std::min<std::uint32_t>(u32(p + 4), 0x7FFFFFFF));
    f.blockAlign = u16(p + 12);
    f.bits = u16(p + 14);
    // The extension's declared length, cut to what the chunk holds: a 16-byte chunk gives 0, and a
    // 20-byte one claiming 22 gives 2.
    const std::size_t extra = size >= 18 ? std::min<std::size_t>(u16(p + 16), size - 18) : 0;
    if (f.tag == kFormatExtensible) {
        if (extra < 22)
            fail(what, "the WAV extensible format chunk is too short for its sub-format");
        // The extension starts at byte 18, and its first 6 bytes (valid bits and channel mask) are
        // not read. With extra at 22 or more the chunk has at least 40 bytes, so the whole 16-byte
        // GUID lies inside it.
        const std::uint8_t* guid = p + 24;
        if (!std::equal(kGuidTail.begin(), kGuidTail.end(), guid + 2))
            fail(what, "unsupported WAV sub-format (not PCM or IEEE float)");
        // The real tag replaces the extensible one, so the switch below and DecodeWav need no case
        // for it.
        f.tag = u16(guid);
    } else if (f.tag == kFormatImaAdpcm) {
        if (extra < 2)
            fail(what, "the IMA ADPCM format chunk lacks its samples per block");
        f.samplesPerBlock = u16(p + 18);
    }
    if (f.channels < 1)
        fail(what, "the WAV file declares no channels");
    if (f.sampleRate < 1)
        fail(what, "the WAV file declares a sample rate of 0");
    switch (f.tag) {
        case kFormatPcm:
            if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
                fail(what, "unsupported PCM sample size of " + std::to_string(f.bits) +
                               " bits (8, 16, 24 and 32 are read)");
            break;
        case kFormatFloat:
            if (f.bits != 32)
                fail(what, "unsupported IEEE float sample size of " + std::to_string(f.bits) +
                               " bits (32 is read)");
            break;
        case kFormatImaAdpcm: {
            if (f.bits != 4)
                fail(what, "IMA ADPCM with " + std::to_string(f.bits) + " bits per sample, not 4");
            // Each channel has a 4-byte header and its codes come in 4-byte groups, so the rest of
            // the block must be a whole number of rounds over the channels.
            const std::size_t header = 4 * static_cast<std::size_t>(f.channels);
            if (f.blockAlign <= header || (f.blockAlign - header) % header != 0)
                fail(what, "IMA ADPCM block of " + std::to_string(f.blockAlign) +
                               " bytes does not fit " + std::to_string(f.channels) + " channels");
            // Two codes to a byte, shared among the channels, plus the sample in the header: a
            // stereo block of 512 bytes holds 2 * 504 / 2 + 1 = 505 samples per channel. A smaller
            // declared number is accepted and limits what decodeImaBlock puts out.
            const std::size_t held = 2 * (f.blockAlign - header) / f.channels + 1;
            if (f.samplesPerBlock < 1 || f.samplesPerBlock > held)
                fail(what, "IMA ADPCM block of " + std::to_string(f.blockAlign) +
                               " bytes cannot hold " + std::to_string(f.samplesPerBlock) +
                               " samples");
            return f;
        }
        default:
            fail(
                what, "unsupported WAV format tag 0x" + [&] {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "%04X", f.tag);
                    return std::string(hex);
                }() + " (PCM, IEEE float and IMA ADPCM are read)");
    }
    // Frames with padding are refused, so decodePcm can walk the samples without gaps: 16-bit
    // stereo must declare 4.
    if (f.blockAlign != static_cast<std::size_t>(f.channels) * static_cast<std::size_t>(f.bits / 8))
        fail(what, "the WAV block size of " + std::to_string(f.blockAlign) +
                       " bytes does not match " + std::to_string(f.channels) + " channels of " +
                       std::to_string(f.bits) + " bits");
    return f;
}

// Replaces out with frames * channels interleaved floats. data must hold that many whole samples,
// which the division in DecodeWav ensures.
void decodePcm(const Format& f, const std::uint8_t* data, std::size_t frames,
               std::vector<float>& out) {
    const std::size_t count = frames * static_cast<std::size_t>(f.channels);
    out.resize(count);
    // Float and PCM can both have 32 bits, so float is given 0, a size readFormat refuses for PCM.
    switch (f.tag == kFormatFloat ? 0 : f.bits) {
        case 0:
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t bits = u32(data + 4 * i);
                std::memcpy(&out[i], &bits, sizeof(float));
            }
            break;
        case 8:
            // 8-bit samples are centred on 128: 0 gives -1, 128 gives 0 and 255 gives 127/128.
            for (std::size_t i = 0; i < count; ++i)
                out[i] = static_cast<float>(static_cast<int>(data[i]) - 128) * (1.0f / 128);
            break;
        case 16:
            for (std::size_t i = 0; i < count; ++i)
                out[i] = static_cast<float>(static_cast<std::int16_t>(u16(data + 2 * i))) *
                         (1.0f / 32768);
            break;
        case 24:
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* p = data + 3 * i;
                // The bytes go into the top of 32 bits so that the shift back down copies the
                // sign: FF FF FF becomes 0xFFFFFF00 and then -1, where placing them low would give
                // 16777215.
                const auto v =
                    static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8) |
                                              (static_cast<std::uint32_t>(p[1]) << 16) |
                                              (static_cast<std::uint32_t>(p[2]) << 24)) >>
                    8;
                out[i] = static_cast<float>(v) * (1.0f / 8388608);
            }
            break;
        case 32:
            for (std::size_t i = 0; i < count; ++i)
                out[i] = static_cast<float>(
                    static_cast<double>(static_cast<std::int32_t>(u32(data + 4 * i))) *
                    (1.0 / 2147483648.0));
            break;
    }
}

constexpr std::array<int, 89> kImaSteps{
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// How far each 4-bit code moves the step index: small differences shrink the step, large ones grow
// it. The second half repeats the first because bit 3 is only the sign.
constexpr std::array<int, 16> kImaIndexAdjust{-1, -1, -1, -1, 2, 4, 6, 8,
                                              -1, -1, -1, -1, 2, 4, 6, 8};

// One block: per channel a header (the first sample and the step index), then groups of four
// bytes per channel, eight samples each, low nibble first. A short last block holds fewer.
void decodeImaBlock(const Format& f, const std::uint8_t* block, std::size_t bytes,
                    std::vector<float>& out) {
    const auto channels = static_cast<std::size_t>(f.channels);
    const std::size_t header = 4 * channels;
    // Only whole rounds of groups count. A mono block cut to 10 bytes has 6 after its header, of
    // which 4 are used, giving 1 + 8 = 9 frames. bytes must be at least header or the subtraction
    // wraps; DecodeWav checks that.
    const std::size_t frames =
        std::min(f.samplesPerBlock, 1 + 2 * ((bytes - header) / header * header) / channels);
    std::vector<int> codes(frames * channels, 0);
    std::vector<int> current(channels), index(channels);
    for (std::size_t c = 0; c < channels; ++c) {
        current[c] = static_cast<std::int16_t>(u16(block + 4 * c));
        // The index comes from the file, and one above 88 would read past the end of kImaSteps.
        index[c] = std::clamp<int>(block[4 * c + 2], 0, 88);
    }
    // First undoes the grouping, storing the codes frame by frame so that the decoding loop can
    // write interleaved samples. Group 0 fills frames 1 to 8, because frame 0 is the sample in the
    // header.
    for (std::size_t offset = header, group = 0; offset + header <= bytes; ++group) {
        for (std::size_t c = 0; c < channels; ++c, offset += 4) {
            for (std::size_t k = 0; k < 8; ++k) {
                const std::size_t frame = 1 + group * 8 + k;
                // samplesPerBlock can end inside a group; the codes after it are dropped.
                if (frame >= frames)
                    break;
                const std::uint8_t byte = block[offset + k / 2];
                codes[frame * channels + c] = (k % 2 == 0) ? (byte & 0x0F) : (byte >> 4);
            }
        }
    }
    const std::size_t base = out.size();
    out.resize(base + frames * channels);
    for (std::size_t c = 0; c < channels; ++c)
        out[base + c] = static_cast<float>(current[c]) * (1.0f / 32768);
    for (std::size_t frame = 1; frame < frames; ++frame) {
        for (std::size_t c = 0; c < channels; ++c) {
            const int code = codes[frame * channels + c];
            const int step = kImaSteps[static_cast<std::size_t>(index[c])];
            // The low three bits add fractions of the step and bit 3 negates the sum. With step 7,
            // code 7 gives 0 + 1 + 3 + 7 = 11 and code 15 gives -11.
            int diff = step >> 3;
            if (code & 1)
                diff += step >> 2;
            if (code & 2)
                diff += step >> 1;
            if (code & 4)
                diff += step;
            if (code & 8)
                diff = -diff;
            current[c] = std::clamp(current[c] + diff, -32768, 32767);
            // Changed only after the step was used, so it takes effect on this channel's next
            // code: code 7 at index 0 moves it to 8, where the step is 16.
            index[c] =
                std::clamp(index[c] + kImaIndexAdjust[static_cast<std::size_t>(code)], 0, 88);
            out[base + frame * channels + c] = static_cast<float>(current[c]) * (1.0f / 32768);
        }
    }
}

}  // namespace

// Walks all the chunks before decoding, so format and data may come in either order and unknown
// chunks are skipped. Of several data chunks the last is used. An empty data chunk gives a clip
// without samples, not an error.
DecodedAudio DecodeWav(std::span<const std::uint8_t> bytes, const std::string& what) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        fail(what, "not a WAV file (no RIFF/WAVE header)");
    std::optional<Format> format;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = u32(chunk + 4);
        const std::size_t room = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !format) {  // a repeated one is ignored
            if (size > room)
                fail(what, "the WAV format chunk runs past the end of the file");
            format = readFormat(chunk + 8, size, what);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (size > room)
                fail(what, "the WAV data chunk announces " + std::to_string(size) +
                               " bytes but the file holds " + std::to_string(room) +
                               " after it (truncated?)");
            data = chunk + 8;
            dataSize = size;
        }
        if (size > room)
            break;  // an odd trailing chunk after what we need
        // Chunks are padded to an even length: one of 5 bytes moves at by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!format)
        fail(what, "the WAV file has no format chunk");
    if (!data)
        fail(what, "the WAV file has no data chunk");

    DecodedAudio decoded;
    decoded.sampleRate = format->sampleRate;
    decoded.channels = format->channels;
    if (format->tag == kFormatImaAdpcm) {
        const std::size_t header = 4 * static_cast<std::size_t>(format->channels);
        // Each block carries its own starting sample and index, so blocks decode independently and
        // are appended in order; the last may be shorter than blockAlign.
        for (std::size_t offset = 0; offset < dataSize; offset += format->blockAlign) {
            const std::size_t block = std::min(format->blockAlign, dataSize - offset);
            if (block < header)
                break;  // too short to carry even its header
            decodeImaBlock(*format, data + offset, block, decoded.samples);
        }
    } else {
        // The division drops a partial last frame: 10 bytes of 16-bit stereo give 2 frames.
        decodePcm(*format, data, dataSize / format->blockAlign, decoded.samples);
    }
    return decoded;
}

}  // namespace Vantrel::Engine::AudioDecoding
