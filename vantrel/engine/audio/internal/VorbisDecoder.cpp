// Ogg Vorbis through stb_vorbis, decoded whole from memory.

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <memory>

#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/internal/AudioDecoders.h"

namespace Vantrel::Engine::AudioDecoding {
namespace {

struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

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

}  // namespace

DecodedAudio DecodeOggVorbis(std::span<const std::uint8_t> bytes, const std::string& what) {
    if (bytes.size() > 0x7FFFFFFF)
        throw AudioClipError(what + ": too large for the Ogg Vorbis decoder");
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
    const int late = stb_vorbis_get_error(vorbis.get());
    if (late != VORBIS__no_error && late != VORBIS_need_more_data && decoded.samples.empty())
        throw AudioClipError(what + ": " + describeError(late));
    return decoded;
}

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
