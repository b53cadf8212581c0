#pragma once
/// @class Vantrel::Engine::AudioClip
/// AudioClip: a decoded sound, held in memory as 32-bit float frames (one or two channels,
/// interleaved) at the rate it was recorded at. Clips are immutable and shared between the
/// sources that play them.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Engine {

/// A clip that cannot be read or decoded; the message names the file and the reason.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioClip {
public:
    /// Decodes a sound file: WAV (8, 16, 24, 32-bit PCM, 32-bit float, IMA ADPCM) or Ogg Vorbis.
    /// Files with more than two channels keep their first two. Throws AudioClipError.
    static std::shared_ptr<const AudioClip> Decode(const std::filesystem::path& file);
    /// The same from the bytes of a sound file (an asset read from the app package); `source`
    /// names it in errors and its stem names the clip.
    static std::shared_ptr<const AudioClip> Decode(const std::string& source,
                                                   std::string_view bytes);

    /// A clip made from samples in memory (generated sounds, tests). channels is 1 or 2;
    /// samples holds whole interleaved frames. Throws std::invalid_argument otherwise.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate,
                                                        int channels, std::vector<float> samples);

    /// The clip's name (for a decoded clip, its file name without folder or extension).
    const std::string& Name() const { return name; }
    /// Frames per second.
    int SampleRate() const { return sampleRate; }
    /// 1 (mono) or 2 (stereo).
    int Channels() const { return channels; }
    /// How many frames the clip has.
    std::size_t Frames() const { return frames; }
    /// The clip's length in seconds.
    double LengthSeconds() const { return static_cast<double>(frames) / sampleRate; }

    /// Interleaved samples, Frames() * Channels() of them, followed by one silent guard
    /// frame so that interpolation may look one frame past the end.
    const float* Samples() const { return samples.data(); }

    /// As FromSamples (public for std::make_shared); the same checks.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

private:
    std::string name;
    int sampleRate;
    int channels;
    std::size_t frames;
    std::vector<float> samples;
};

}  // namespace Vantrel::Engine
