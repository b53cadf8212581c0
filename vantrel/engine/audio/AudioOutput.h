#pragma once
/// @file
/// Where the mixer's sound goes. The mixer hands an output interleaved stereo float frames
/// at its own sample rate, on the thread that ticks the runtime; a sound device mixes on a
/// thread of its own instead (DeviceAudioOutput.h).

#include <cstddef>
#include <filesystem>
#include <memory>

namespace Vantrel::Engine {

/// A sink for the mixed sound; implemented by the host for a device, or one of those below.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// Called once, before the first Write, with the mixer's sample rate.
    virtual void Open(int sampleRate) = 0;
    /// Takes `frames` interleaved stereo frames; may throw, and the mixer then drops the output.
    virtual void Write(const float* stereoFrames, std::size_t frames) = 0;
    /// False for an output that discards what it is given: the mixer then only advances
    /// playback positions and does not mix.
    virtual bool WantsSamples() const { return true; }
};

/// Discards the sound. Playback still advances with real time, so sources end, loop and
/// report their positions as they would on a device.
class NullAudioOutput final : public AudioOutput {
public:
    void Open(int /*sampleRate*/) override {}
    void Write(const float* /*stereoFrames*/, std::size_t /*frames*/) override {}
    bool WantsSamples() const override { return false; }
};

/// Writes the sound to a 16-bit stereo WAV file. The header is brought up to date after
/// every write, so the file is complete at any moment, even if the process ends abruptly.
/// Samples beyond full scale are clipped.
class WavFileAudioOutput final : public AudioOutput {
public:
    /// The file is made by Open; std::runtime_error there when it cannot be.
    explicit WavFileAudioOutput(std::filesystem::path file);
    ~WavFileAudioOutput() override;

    void Open(int sampleRate) override;
    void Write(const float* stereoFrames, std::size_t frames) override;

    /// The WAV file.
    const std::filesystem::path& Path() const { return file; }
    /// Frames written so far.
    std::size_t FramesWritten() const { return written; }
    /// Finishes the file; later writes are dropped. The destructor closes it too.
    void Close();

private:
    struct Handle;
    std::filesystem::path file;
    std::unique_ptr<Handle> handle;
    std::size_t written = 0;
};

}  // namespace Vantrel::Engine
