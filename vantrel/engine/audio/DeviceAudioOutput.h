#pragma once
/// @file
/// DeviceAudioOutput: an output that plays on a sound device from a thread of its own (SDL2's
/// audio callback on the desktop, the kit's AudioTrack thread on Android). The mixer does not
/// write to it: each frame it hands the sources' state over (a lock-free queue of commands)
/// and the device thread mixes every block it plays from that. The game thread never waits
/// for the device thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "vantrel/engine/audio/AudioOutput.h"

namespace Vantrel::Engine {

class DeviceMix;

/// The base of the outputs that pull their samples on a device thread. Made and used on the
/// game thread; Fill and what it reports run on the device's thread.
class DeviceAudioOutput : public AudioOutput {
public:
    ~DeviceAudioOutput() override;

    /// The device's samples come from its own thread, not from Write.
    void Write(const float* /*stereoFrames*/, std::size_t /*frames*/) final {}
    bool WantsSamples() const final { return false; }

    /// Blocks the device wanted and did not get in time, since it was opened.
    std::uint64_t Underruns() const;
    /// Why the device stopped playing on its own (unplugged, failed), once it has; the mixer
    /// then drops it for the null output. Called on the game thread.
    virtual std::optional<std::string> Failure() const;
    /// What it plays on, for the log ("SDL2 pulseaudio", "AudioTrack").
    virtual std::string Describe() const = 0;

    /// The mixer gives the output the mix to play before opening it.
    void Attach(std::shared_ptr<DeviceMix> mix);

protected:
    /// The device thread's side: fills `frames` interleaved stereo frames (drains the mixer's
    /// commands first), counts an underrun, reports a failure (once; any thread).
    void Fill(float* stereoOut, std::size_t frames);
    /// Adds `count` blocks the device did not get in time.
    void CountUnderruns(std::uint64_t count);
    /// Records why the device stopped; the first reason counts.
    void ReportFailure(std::string reason);
    /// Whether the mixer has attached its mix yet.
    bool Attached() const { return mix != nullptr; }

private:
    std::shared_ptr<DeviceMix> mix;
    std::atomic<bool> failed{false};
    mutable std::mutex failureMutex;  ///< taken only on failure, never on the audio path
    std::optional<std::string> failure;
};

/// The platform's sound device, when the runtime is asked for it: SDL2 on a desktop build,
/// else the output a platform layer registered (the Android layer registers AudioTrack's).
/// Throws std::runtime_error when this build has none.
std::unique_ptr<AudioOutput> MakePlatformAudioOutput();
/// Makes a platform layer's sound device output.
using PlatformAudioOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;
/// A platform layer's output for MakePlatformAudioOutput (replaces an earlier one). Called
/// once at load, before a runtime asks for the device.
void RegisterPlatformAudioOutput(PlatformAudioOutputFactory factory);

}  // namespace Vantrel::Engine
