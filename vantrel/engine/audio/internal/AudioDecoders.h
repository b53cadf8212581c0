#pragma once
// The clip decoders the kit carries on every platform: WAV (PCM, IEEE float, IMA ADPCM) read
// by our own reader, and Ogg Vorbis through stb_vorbis. Both take the file's bytes and give
// interleaved float samples in [-1, 1] with every channel the file has.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Vantrel::Engine::AudioDecoding {

struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // whole interleaved frames
};

// Each throws AudioClipError whose message starts with `what` (the file's description) and
// says what is wrong or unsupported.
DecodedAudio DecodeWav(std::span<const std::uint8_t> bytes, const std::string& what);
DecodedAudio DecodeOggVorbis(std::span<const std::uint8_t> bytes, const std::string& what);

// Picks the decoder from the first bytes (RIFF/WAVE or OggS).
DecodedAudio Decode(std::span<const std::uint8_t> bytes, const std::string& what);

}  // namespace Vantrel::Engine::AudioDecoding
