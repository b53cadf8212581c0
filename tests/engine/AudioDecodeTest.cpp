// The kit's own clip decoders against libsndfile (a test-only dependency): the same samples
// for every format the kit reads, and clear errors naming the file for what it does not.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"
#include "vantrel/engine/audio/AudioClip.h"

namespace Vantrel::Engine {
namespace {

// The build supplies this path, so the tests read the clips from the source tree whatever the
// working directory is.
const std::filesystem::path kAssets = VANTREL_SOURCE_ASSETS;

// Samples are interleaved: channel c of frame f is at f * channels + c.
struct Reference {
    int rate = 0, channels = 0;
    std::vector<float> samples;
};

// Uses EXPECT because ASSERT needs a function returning void. A file that does not open gives a
// rate of 0, which the caller's first assertion rejects before it divides by the channel count.
Reference ReadWithSndFile(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (!sf)
        return {};
    Reference r{info.samplerate, info.channels,
                std::vector<float>(static_cast<std::size_t>(info.frames * info.channels))};
    const sf_count_t read = sf_readf_float(sf, r.samples.data(), info.frames);
    // Keeps only the frames really read, in case the header promises more.
    r.samples.resize(static_cast<std::size_t>(read * info.channels));
    sf_close(sf);
    return r;
}

// A chirp with some full-scale samples, so every bit of every format is exercised.
std::vector<float> TestSignal(int channels, std::size_t frames) {
    std::vector<float> s(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const double t = static_cast<double>(f) / 8000.0;
            // The channel number shifts the phase by one radian, so swapped or repeated channels
            // would differ. The pitch rises from 300 Hz to about 1300 Hz over the 2000 frames
            // written, which is well below half of the 8000 Hz rate.
            s[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(0.9 * std::sin(6.2831853 * (300 + 2000 * t) * t + c));
        }
    // In a mono file these are the first two frames, in a stereo file the left and right of frame
    // 0. The signal must hold at least two samples.
    s[0] = 1.0f;
    s[1] = -1.0f;
    return s;
}

void WriteWithSndFile(const std::filesystem::path& file, int format, int channels) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    const std::vector<float> signal = TestSignal(channels, 2000);
    // Makes libsndfile saturate a full-scale sample that falls outside the integer range;
    // otherwise it could wrap round to the opposite sign.
    sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_writef_float(sf, signal.data(), 2000);
    // Closing completes the header, so the file can be read only after this.
    sf_close(sf);
}

// Checks the shape first and the samples after it, as the loop relies on equal frame counts. A
// tolerance of 0 asks for exactly equal floats.
void ExpectSameAsSndFile(const std::filesystem::path& file, float tolerance) {
    const Reference ref = ReadWithSndFile(file);
    const auto clip = AudioClip::Decode(file);
    ASSERT_EQ(clip->SampleRate(), ref.rate);
    // The clip keeps at most two channels, so a file with four is expected to give two.
    ASSERT_EQ(clip->Channels(), std::min(ref.channels, 2));
    const auto refChannels = static_cast<std::size_t>(ref.channels);
    ASSERT_EQ(clip->Frames(), ref.samples.size() / refChannels);
    std::size_t differing = 0;
    float worst = 0;
    for (std::size_t f = 0; f < clip->Frames(); ++f)
        for (std::size_t c = 0; c < static_cast<std::size_t>(clip->Channels()); ++c) {
            // Each side is indexed with its own channel count. With four channels in the file, the
            // right sample of frame 10 is at 21 in the clip and at 41 in the reference.
            const float d = std::abs(clip->Samples()[f * clip->Channels() + c] -
                                     ref.samples[f * refChannels + c]);
            worst = std::max(worst, d);
            // Differences are counted instead of asserted one by one, so a broken decoder gives
            // one message with the largest error and not thousands.
            differing += d > tolerance;
        }
    EXPECT_EQ(differing, 0u) << "largest difference " << worst;
}

TEST(AudioDecodeTest, EveryFormatDecodesToTheSamplesLibsndfileGives) {
    Testing::TempDir dir;
    struct Case {
        const char* name;
        int format;
        int channels;
    };
    // Each format joins a container with a sample encoding. The WAVEX entries store the encoding
    // in the extensible header, so they take another way through the format parsing.
    const Case cases[] = {
        {"u8_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1},
        {"s16_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
        {"s16_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
        {"s24_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2},
        {"s32_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1},
        {"f32_stereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},
        {"ima_mono", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1},
        {"ima_stereo", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2},
        {"wavex_s16_stereo", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2},
        {"wavex_f32_mono", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 1},
        {"s16_four_channels", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4},  // keeps the first two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.Path() / (std::string(c.name) + ".wav");
        WriteWithSndFile(file, c.format, c.channels);
        ExpectSameAsSndFile(file, 0.0f);
    }
    // The shipped clips: IMA ADPCM and PCM WAVs bit for bit; Vorbis within rounding, as two
    // decoders compute the inverse transform in a different order.
    for (const char* file : {"audio/bgm/title.wav", "audio/bgm/stage.wav", "audio/se/tap.wav",
                             "audio/se/clear.wav", "audio/se/fail.wav"}) {
        SCOPED_TRACE(file);
        ExpectSameAsSndFile(kAssets / file, 0.0f);
    }
    for (const char* file :
         {"audio/bgm/tone_a440.ogg", "audio/bgm/tone_g392.ogg", "audio/se/chime.ogg"}) {
        SCOPED_TRACE(file);
        ExpectSameAsSndFile(kAssets / file, 1e-4f);
    }
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// RIFF fields are little-endian: 0x0007 is stored as 07 00. Both bytes must lie inside the buffer.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(AudioDecodeTest, MalformedAndUnsupportedFilesAreErrorsNamingTheFileAndTheFault) {
    Testing::TempDir dir;
    const auto good = dir.Path() / "good.wav";
    WriteWithSndFile(good, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1);
    const std::vector<std::uint8_t> wav = Bytes(good);  // 44-byte header, then the data
    const std::vector<std::uint8_t> ogg = Bytes(kAssets / "audio/se/chime.ogg");
    // The edits below use fixed offsets: format chunk name at 12, format tag at 20, channels at
    // 22, block size at 32, bits at 34. An additional chunk before the data would move or
    // invalidate them, so the layout is confirmed first.
    ASSERT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Takes the bytes by value, so each case changes its own copy and the good file stays intact.
    auto edit = [](std::vector<std::uint8_t> b, auto change) {
        change(b);
        return b;
    };
    // Each case breaks one thing and keeps the rest consistent, so the reason found is the
    // intended one. The 64-bit float case also sets the block size to 8, or the block check could
    // answer first. The mismatch case writes 3 where 16-bit mono needs 2. The truncated file keeps
    // 956 of the 4000 data bytes its header announces.
    const Case cases[] = {
        {"text.wav", {'h', 'e', 'l', 'l', 'o'}, "not a WAV or Ogg Vorbis file"},
        {"empty.wav", {}, "not a WAV or Ogg Vorbis file"},
        {"riff_only.wav", {wav.begin(), wav.begin() + 8}, "no RIFF/WAVE header"},
        {"no_data.wav", {wav.begin(), wav.begin() + 36}, "no data chunk"},
        {"truncated.wav", {wav.begin(), wav.begin() + 1000}, "truncated"},
        {"no_format.wav", edit(wav, [](auto& b) { std::memcpy(b.data() + 12, "junk", 4); }),
         "no format chunk"},
        {"mulaw.wav", edit(wav, [](auto& b) { Put16(b, 20, 7); }), "format tag 0x0007"},
        {"pcm12.wav", edit(wav, [](auto& b) { Put16(b, 34, 12); }), "12 bits"},
        {"float64.wav",
         edit(wav, [](auto& b) { Put16(b, 20, 3), Put16(b, 34, 64), Put16(b, 32, 8); }), "64 bits"},
        {"no_channels.wav", edit(wav, [](auto& b) { Put16(b, 22, 0); }), "no channels"},
        {"block_mismatch.wav", edit(wav, [](auto& b) { Put16(b, 32, 3); }), "block size"},
        {"ogg_head.ogg", {ogg.begin(), ogg.begin() + 60}, "Ogg Vorbis"},
        {"ogg_vendor_length.ogg",
         edit(ogg,
              [](auto& b) {
                  // The comment header's vendor length, on the second page, made to wrap.
                  const std::size_t page = 58;
                  // An Ogg page has a 27-byte header whose last byte counts the segment entries
                  // that follow. The first page is 27 + 1 + 30 = 58 bytes, so the second starts at
                  // 58 and its packet after its own table.
                  ASSERT_EQ(std::memcmp(b.data() + page, "OggS", 4), 0);
                  const std::size_t packet = page + 27 + b[page + 26];
                  ASSERT_EQ(std::memcmp(b.data() + packet + 1, "vorbis", 6), 0);
                  // The length follows the packet's type byte and "vorbis", seven bytes in. Four
                  // bytes of FF make 4294967295, which wraps when added to an offset in 32 bits.
                  std::fill(b.begin() + static_cast<std::ptrdiff_t>(packet + 7),
                            b.begin() + static_cast<std::ptrdiff_t>(packet + 11), 0xFF);
              }),
         "comment header is malformed"},
        {"ogg_garbled.ogg",
         edit(ogg, [](auto& b) { std::fill(b.begin() + 30, b.begin() + 200, 0x5A); }),
         "Ogg Vorbis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.Path() / c.name;
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before Decode opens the file.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        try {
            AudioClip::Decode(file);
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "decoded";
        } catch (const AudioClipError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
    try {
        // A missing file raises the same error type, with the system's own reason in the message.
        AudioClip::Decode(dir.Path() / "absent.ogg");
        ADD_FAILURE() << "decoded a missing file";
    } catch (const AudioClipError& e) {
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Vantrel::Engine
