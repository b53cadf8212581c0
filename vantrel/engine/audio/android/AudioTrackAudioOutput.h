#pragma once
// AudioTrackAudioOutput: Android's sound device through android.media.AudioTrack over the Java
// bridge: one streaming track of 32-bit float stereo at the mixer's rate, written by the kit's
// audio thread ("vantrel-audio") with blocking writes of 10 ms blocks, so the track's own
// buffer paces the thread. Underruns are the track's getUnderrunCount() (Android 7 and later).
// A write that fails stops the thread and reports the failure; the mixer then drops the
// output for the null one.

#include <atomic>
#include <string>
#include <thread>

#include "vantrel/engine/audio/DeviceAudioOutput.h"
#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel::Engine {

class AudioTrackAudioOutput final : public DeviceAudioOutput {
public:
    AudioTrackAudioOutput() = default;
    ~AudioTrackAudioOutput() override;

    // Makes and starts the track; std::runtime_error without a Java VM or when the platform
    // refuses the format, Java::JavaException when the track cannot be made.
    void Open(int sampleRate) override;
    std::string Describe() const override { return "AudioTrack"; }

    // Stops the audio thread, then the track, and releases it.
    void Close();

    // Registers this output as the platform's sound device (RuntimeOptions' Device choice on
    // a build without SDL2, as the Android library is).
    static void RegisterAsPlatformOutput();

private:
    void run();

    Java::JavaObject track;
    std::thread thread;
    std::atomic<bool> running{false};
    int blockFrames = 0;
};

}  // namespace Vantrel::Engine
