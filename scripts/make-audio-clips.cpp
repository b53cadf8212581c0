// Writes the sample clips in assets/audio: short mono sine tones at 22.05 kHz, each with a
// brief fade at both ends so that looping and stopping do not click.
//
//   scripts/make-audio-clips [assets/audio]

#include <sndfile.h>

#include <cmath>
#include <cstdio>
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
    const Tone tones[] = {
        {"bgm_a440.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 440.0, 2.0, 0.5},
        {"bgm_c523.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 523.25, 2.0, 0.5},
        {"bgm_e330.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 329.63, 0.15, 0.5},
        {"bgm_g392.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 392.0, 1.0, 0.5},
        {"se_click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1000.0, 0.05, 0.8},
        {"se_chime.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 880.0, 0.4, 0.6},
    };
    bool ok = true;
    for (const Tone& tone : tones)
        ok = write(folder, tone) && ok;
    return ok ? 0 : 1;
}
