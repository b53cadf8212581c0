#pragma once
/// @class Vantrel::Engine::AudioMixer
/// AudioMixer: the runtime's software mixer. Every frame the runtime advances it by the real
/// time that passed; it mixes the live audio sources into interleaved stereo float frames at
/// its sample rate and hands them to its output. It also keeps the clips loaded from the
/// asset root. Used on the runtime's main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioOutput.h"

namespace Vantrel::Engine {

class AssetSource;
class AudioListener;
class AudioSource;
class DeviceAudioOutput;
class DeviceMix;

class AudioMixer {
public:
    /// The sample rate when none is given.
    static constexpr int kDefaultSampleRate = 48000;

    /// A mixer at `sampleRate` that loads clips from `assetRoot`, with no output.
    explicit AudioMixer(std::filesystem::path assetRoot = {}, int sampleRate = kDefaultSampleRate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// The frames per second it mixes at.
    int SampleRate() const { return sampleRate; }

    /// Where clips named by a relative path come from when the assets are not a folder (the
    /// app package on Android); null: files under the asset root.
    void SetAssetSource(std::shared_ptr<const AssetSource> source) {
        assetSource = std::move(source);
    }

    /// Where the sound goes from now on (opened here with the mixer's rate; an output that
    /// cannot open throws and the old one stays). nullptr: no output. An output that fails
    /// while writing is dropped, with an error in the engine log. A device output
    /// (DeviceAudioOutput) mixes on its own thread from what Advance hands it; one that stops
    /// on its own is dropped with a warning, and its underruns are logged at most once a
    /// second of real time.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    /// The current output.
    AudioOutput& Output() const { return *output; }

    /// Moves on by `seconds` of real time: mixes that many frames into the output, or only
    /// advances the sources when the output takes no samples. Fractions of a frame carry
    /// over to the next call.
    void Advance(double seconds);

    /// Mixes the next `frames` frames into `stereoOut` (overwritten), advancing every source;
    /// the output is not involved.
    void Render(float* stereoOut, std::size_t frames);

    /// Whether the time that passes makes sound: a source plays, or the output takes samples
    /// (silence included, and always with a device). A mixer that is not busy only counts
    /// the frames that pass.
    bool Busy() const;

    /// Frames the mixer has moved on since it was made.
    std::uint64_t FramesAdvanced() const { return framesAdvanced; }

    /// Whether a listener is there to hear the mix.
    bool HasListener() const;

    /// The clip in `file` (relative paths are under the asset root, or read from the asset
    /// source when there is one), decoded on first use and kept. A file that cannot be read
    /// writes an error to the engine log and gives nullptr; it is tried again on the next call.
    std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& file);

private:
    friend class AudioSource;
    friend class AudioListener;
    void addSource(AudioSource* source);
    void removeSource(AudioSource* source);
    void addListener(AudioListener* listener);
    void removeListener(AudioListener* listener);
    void move(std::size_t frames, bool withSamples, float* stereoOut);
    std::shared_ptr<const AudioClip> loadClipFromSource(const std::filesystem::path& file);
    void advanceDevice(std::size_t frames);

    std::filesystem::path assetRoot;
    std::shared_ptr<const AssetSource> assetSource;
    int sampleRate;
    std::unique_ptr<AudioOutput> output;
    DeviceAudioOutput* device = nullptr;  // output, when it is a device
    std::shared_ptr<DeviceMix> deviceMix;
    std::uint64_t underrunsLogged = 0;
    std::uint64_t underrunLogFrame = 0;
    bool underrunLogged = false;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;
    std::vector<float> scratch;
    double pendingFrames = 0;
    std::uint64_t framesAdvanced = 0;
};

}  // namespace Vantrel::Engine
