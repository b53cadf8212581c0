// The WAV reader on any bytes: a decoded clip has whole frames of one or more channels at a
// positive rate, and integer samples lie in [-1, 1] (32-bit full scale rounds to 1 in float);
// anything it cannot read is an AudioClipError naming the file, never another exception or a crash.
// (The Ogg Vorbis path is stb_vorbis, third-party code that leaks on some malformed setup headers:
// not fuzzed here.)

#include <cmath>
#include <cstring>

#include "tests/fuzz/FuzzTargets.h"
#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/internal/AudioDecoders.h"

namespace Vantrel::Fuzz {
namespace {

constexpr std::string_view kTarget = "wav_clip";

// The WAV format tag of a plain header (0 when the bytes do not start as one).
unsigned plainWavTag(Input input) {
    if (input.size() < 22 || std::memcmp(input.data(), "RIFF", 4) != 0 ||
        std::memcmp(input.data() + 12, "fmt ", 4) != 0)
        return 0;
    return input[20] | (input[21] << 8);
}

}  // namespace

void WavClip(Input input) {
    Engine::AudioDecoding::DecodedAudio decoded;
    try {
        decoded = Engine::AudioDecoding::DecodeWav(input, "fuzz input");
    } catch (const Engine::AudioClipError& e) {
        VANTREL_FUZZ_CHECK(kTarget, std::string_view(e.what()).starts_with("fuzz input: "),
                           "an error that does not name the file");
        return;
    }
    VANTREL_FUZZ_CHECK(kTarget, decoded.channels >= 1, "a clip without channels");
    VANTREL_FUZZ_CHECK(kTarget, decoded.sampleRate >= 1, "a clip without a sample rate");
    VANTREL_FUZZ_CHECK(kTarget,
                       decoded.samples.size() % static_cast<std::size_t>(decoded.channels) == 0,
                       "samples that do not make whole frames");
    const unsigned tag = plainWavTag(input);
    if (tag == 0x0001 || tag == 0x0011) {  // integer PCM, IMA ADPCM
        for (float s : decoded.samples)
            VANTREL_FUZZ_CHECK(kTarget, s >= -1.0f && s <= 1.0f, "an integer sample out of range");
    }
}

}  // namespace Vantrel::Fuzz
