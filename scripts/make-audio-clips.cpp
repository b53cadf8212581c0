// Writes the sample clips in assets/audio: short mono sine tones at 22.05 kHz, each with a
// brief fade at both ends so that stopping does not click.
//
//   scripts/make-audio-clips [assets/audio]

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Tone {
    const char* file;
    int format;
    double hertz;
    double seconds;
    double level;
};

bool write(const std::string& folder, const Tone& tone) {
    constexpr int kRate = 22050;
    constexpr double kPi = 3.14159265358979323846;
    const int frames = static_cast<int>(tone.seconds * kRate);
    const int edge = kRate / 100;  // 10 ms in and out
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        double envelope = 1.0;
        if (i < edge)
            envelope = static_cast<double>(i) / edge;
        if (frames - 1 - i < edge)
            envelope = static_cast<double>(frames - 1 - i) / edge;
        samples[static_cast<std::size_t>(i)] =
            static_cast<float>(tone.level * envelope * std::sin(2 * kPi * tone.hertz * i / kRate));
    }
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = tone.format;
    const std::string path = folder + "/" + tone.file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!sf) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (tone.format & SF_FORMAT_VORBIS) {
        double quality = 0.1;  // smallest files; these are test tones
        sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    const bool ok = sf_writef_float(sf, samples.data(), frames) == frames;
    sf_close(sf);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "assets/audio";
    constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    constexpr int kAdpcm = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;  // a quarter of the size
    const Tone tones[] = {
        // The tracks and effects of the sample AudioConfig asset.
        {"bgm/title.wav", kAdpcm, 440.0, 0.5, 0.5},
        {"bgm/stage.wav", kAdpcm, 523.25, 0.5, 0.5},
        {"se/tap.wav", kWav, 1000.0, 0.05, 0.8},
        {"se/clear.wav", kAdpcm, 880.0, 0.3, 0.6},
        {"se/fail.wav", kAdpcm, 220.0, 0.3, 0.6},
        // Longer tones in Ogg Vorbis, for the tests.
        {"bgm/tone_a440.ogg", kOgg, 440.0, 2.0, 0.5},
        {"bgm/tone_g392.ogg", kOgg, 392.0, 1.0, 0.5},
        {"se/chime.ogg", kOgg, 880.0, 0.4, 0.6},
    };
    bool ok = true;
    for (const Tone& tone : tones)
        ok = write(folder, tone) && ok;
    return ok ? 0 : 1;
}
