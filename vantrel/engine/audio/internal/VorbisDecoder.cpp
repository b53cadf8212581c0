// Ogg Vorbis through stb_vorbis, decoded whole from memory.

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/internal/AudioDecoders.h"

namespace Vantrel::Engine::AudioDecoding {
namespace {

// Lets unique_ptr close the decoder, so a throw after a successful open releases it too.
struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

// Words a stb_vorbis error code to follow the file's name and a colon. Both a failed open and an
// error found after decoding come here; a code without a case keeps its number in the text.
std::string describeError(int error) {
    switch (error) {
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_feature_not_supported:
            return "uses a Vorbis feature the decoder lacks (floor type 0)";
        case VORBIS_too_many_channels:
            return "has too many channels";
        case VORBIS_unexpected_eof:
            return "ends unexpectedly (truncated?)";
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream:
            return "holds an invalid Vorbis stream";
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_stream_structure_version:
        case VORBIS_continued_packet_flag_invalid:
        case VORBIS_incorrect_stream_serial_number:
        case VORBIS_invalid_first_page:
        case VORBIS_bad_packet_type:
        case VORBIS_cant_find_last_page:
        case VORBIS_seek_failed:
            return "is not a well-formed Ogg Vorbis stream";
        case VORBIS_ogg_skeleton_not_supported:
            return "carries an Ogg Skeleton stream, which is not supported";
        default:
            return "cannot be decoded (stb_vorbis error " + std::to_string(error) + ")";
    }
}

// Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more is not shifted
// into the sign bit of an int.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The stream's second packet (the comment header), joined from the Ogg pages of the first
// logical stream; nothing when the pages end or break before its end.
std::optional<std::vector<std::uint8_t>> commentPacket(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> packet;
    // Packets of the first stream finished so far. At 1 the identification header is over and the
    // segments being walked belong to the comment header.
    int completed = 0;
    std::uint32_t serial = 0;
    bool first = true;
    // A page is a 27-byte header, a table with one length byte per segment (byte 26 holds their
    // number), then the segments' bytes. Each of these ranges is checked against the span before
    // it is read.
    for (std::size_t at = 0; at + 27 <= bytes.size();) {
        const std::uint8_t* page = bytes.data() + at;
        if (std::memcmp(page, "OggS", 4) != 0)
            return std::nullopt;
        const std::size_t segments = page[26];
        if (at + 27 + segments > bytes.size())
            return std::nullopt;
        std::size_t body = at + 27 + segments;
        const std::uint32_t pageSerial = le32(page + 14);
        // The first page fixes which stream is followed; pages with another serial number are
        // stepped over without adding to the packet or the count.
        if (first) {
            serial = pageSerial;
            first = false;
        }
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t length = page[27 + i];
            if (body + length > bytes.size())
                return std::nullopt;
            if (pageSerial == serial && completed == 1)
                packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(body),
                              bytes.begin() + static_cast<std::ptrdiff_t>(body + length));
            body += length;
            // A segment of 255 bytes continues the packet and a shorter one ends it: 600 bytes are
            // stored as 255, 255, 90, and 510 as 255, 255, 0. A packet can run on into the next
            // page, so packet and completed live outside the page loop.
            if (pageSerial == serial && length < 255 && ++completed == 2)
                return packet;
        }
        at = body;
    }
    return std::nullopt;
}

// stb_vorbis trusts the comment header's lengths (an allocation of a length plus one, which
// wraps, then that many bytes written): they are checked against the packet first.
bool commentLengthsFit(const std::vector<std::uint8_t>& packet) {
    std::size_t at = 7;  // type 3, "vorbis"
    // Reads one length and steps past it. On success at is no more than packet.size(), which keeps
    // the subtractions below from wrapping.
    auto take = [&](std::uint64_t& value) {
        if (at + 4 > packet.size())
            return false;
        value = le32(packet.data() + at);
        at += 4;
        return true;
    };
    std::uint64_t vendor = 0, count = 0;
    if (packet.size() < 7 || !take(vendor) || vendor > packet.size() - at)
        return false;
    at += vendor;
    // Each comment takes at least its own 4-byte length, so with 8 bytes left a count above 2 is
    // refused before the loop starts.
    if (!take(count) || count > (packet.size() - at) / 4)
        return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t length = 0;
        if (!take(length) || length > packet.size() - at)
            return false;
        at += length;
    }
    return true;
}

}  // namespace

DecodedAudio DecodeOggVorbis(std::span<const std::uint8_t> bytes, const std::string& what) {
    // stb_vorbis_open_memory takes the length as an int, so the cast below depends on this limit.
    if (bytes.size() > 0x7FFFFFFF)
        throw AudioClipError(what + ": too large for the Ogg Vorbis decoder");
    const auto comments = commentPacket(bytes);
    if (!comments)
        throw AudioClipError(what +
                             ": not a well-formed Ogg Vorbis stream (its headers are cut short)");
    if (!commentLengthsFit(*comments))
        throw AudioClipError(what + ": the Vorbis comment header is malformed");
    int error = 0;
    std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
    if (!vorbis)
        throw AudioClipError(what + ": " + describeError(error));
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.sample_rate < 1 || info.sample_rate > 0x7FFFFFFF)
        throw AudioClipError(what + ": no usable audio stream");

    DecodedAudio decoded;
    decoded.sampleRate = static_cast<int>(info.sample_rate);
    decoded.channels = info.channels;
    const auto channels = static_cast<std::size_t>(info.channels);
    // The announced length sizes the buffer, within what a stream of this size could hold.
    decoded.samples.reserve(std::min<std::size_t>(
        std::size_t{stb_vorbis_stream_length_in_samples(vorbis.get())} * channels,
        bytes.size() * 64));
    // The call takes the buffer's size in floats but returns frames per channel: in stereo the
    // buffer is 8192 floats, and a return of 4096 means all of them were filled.
    std::vector<float> chunk(4096 * channels);
    for (;;) {
        const int frames = stb_vorbis_get_samples_float_interleaved(
            vorbis.get(), info.channels, chunk.data(), static_cast<int>(chunk.size()));
        if (frames <= 0)
            break;
        decoded.samples.insert(decoded.samples.end(), chunk.begin(),
                               chunk.begin() + static_cast<std::ptrdiff_t>(
                                                   static_cast<std::size_t>(frames) * channels));
    }
    // An error met after some samples were decoded keeps those samples; it throws only when
    // nothing came out.
    const int late = stb_vorbis_get_error(vorbis.get());
    if (late != VORBIS__no_error && late != VORBIS_need_more_data && decoded.samples.empty())
        throw AudioClipError(what + ": " + describeError(late));
    return decoded;
}

// Picks the decoder by the first four bytes; the size test guards the indexing. RIFF alone is
// enough to choose DecodeWav, which checks for the WAVE mark itself.
DecodedAudio Decode(std::span<const std::uint8_t> bytes, const std::string& what) {
    if (bytes.size() >= 4 && bytes[0] == 'O' && bytes[1] == 'g' && bytes[2] == 'g' &&
        bytes[3] == 'S')
        return DecodeOggVorbis(bytes, what);
    if (bytes.size() >= 4 && bytes[0] == 'R' && bytes[1] == 'I' && bytes[2] == 'F' &&
        bytes[3] == 'F')
        return DecodeWav(bytes, what);
    throw AudioClipError(what + ": not a WAV or Ogg Vorbis file");
}

}  // namespace Vantrel::Engine::AudioDecoding
