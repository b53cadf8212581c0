// The Android output on the simulated device: AudioTrack's double receives, from the kit's
// audio thread, exactly the samples the mixer plays; a failing track gives way to silence.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "tests/java/JvmFixture.h"
#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioListener.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/audio/android/AudioTrackAudioOutput.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Engine {
namespace {

using Java::JavaObject;

class AudioTrackOutputTest : public Testing::JvmFixture {
protected:
    AudioSource& Speaker(std::shared_ptr<const AudioClip> clip) {
        SceneObject& o = SceneObject::Create("speaker");
        o.AddComponent<AudioListener>();
        auto& s = o.AddComponent<AudioSource>();
        s.SetPlayOnStart(false);
        s.SetClip(std::move(clip));
        return s;
    }
    // Ticks the runtime in real time for `seconds`.
    void Play(double seconds) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        while (std::chrono::duration<double>(last - start).count() < seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto now = Clock::now();
            Rt().Tick(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    }
    // Reads what the most recently created track was given. Take the output down first, so that
    // the audio thread is no longer writing.
    static std::vector<float> Received() {
        return JavaObject::CallStatic<JavaObject>("android.media.AudioTrack", "latest")
            .Call<std::vector<float>>("receivedSamples");
    }
};

TEST_F(AudioTrackOutputTest, TheTrackReceivesTheClipsSamplesInFloatStereoFromTheAudioThread) {
    constexpr int kRate = AudioMixer::kDefaultSampleRate;
    std::vector<float> samples(kRate / 5);  // 0.2 s, no two alike
    // The sine is zero at i = 0, so the added 1e-3 makes the first sample nonzero and the search
    // for the onset can find it. The peak stays near 0.9, inside the range of -1 to 1.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            0.9f * static_cast<float>(std::sin(0.001 * static_cast<double>(i * i % 7919)) + 1e-3);
    auto clip = AudioClip::FromSamples("pattern", kRate, 1, samples);
    Rt().Audio().SetOutput(std::make_unique<AudioTrackAudioOutput>());
    Speaker(clip).Play();
    // Twice the clip's length, so its end and some silence after it also reach the track.
    Play(0.4);
    Rt().Audio().SetOutput(nullptr);  // stops the thread, then the track

    const std::vector<float> received = Received();
    ASSERT_EQ(received.size() % 2, 0u);
    // The track plays silence until the clip begins. The first nonzero value is the left sample of
    // the clip's first frame, and from there each frame takes two floats.
    std::size_t onset = 0;
    while (onset < received.size() && received[onset] == 0.0f)
        ++onset;
    // This must hold before the loop below, which indexes that far into the received samples.
    ASSERT_LE(onset + 2 * samples.size(), received.size()) << "the whole clip reached the track";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Exact equality is possible because the clip has the output's rate and the source plays
        // at full volume, so nothing is interpolated or scaled.
        ASSERT_EQ(received[onset + 2 * i], samples[i]) << "frame " << i;
        ASSERT_EQ(received[onset + 2 * i + 1], samples[i]) << "frame " << i;
    }
    for (std::size_t i = onset + 2 * samples.size(); i < received.size(); ++i)
        ASSERT_EQ(received[i], 0.0f) << "silence after the clip, sample " << i;

    // The journal is read only once the device has settled, so that the closing calls are in it.
    device.AwaitIdle();
    const auto journal = device.Journal();
    ASSERT_FALSE(journal.empty());
    std::vector<std::string> calls;
    std::size_t writes = 0;
    for (const auto& e : journal) {
        if (e.method == "write") {
            ++writes;
            EXPECT_EQ(e.thread, "vantrel-audio");
            // An offset of 0, 960 floats and blocking mode. 960 floats are 480 stereo frames, or
            // 10 ms at 48000 Hz.
            EXPECT_EQ(e.args, (std::vector<std::string>{"0", "960", "0"})) << e.line;
        } else {
            calls.push_back(e.line);
        }
    }
    // 0.4 s would be 40 blocks; the lower bound allows for a slow start or a busy machine.
    EXPECT_GE(writes, 30u) << "10 ms blocks, paced by the track, for 0.4 s";
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], "android.media.AudioTrack.getMinBufferSize(48000, 12, 4)");
    // In Android's constants 12 is stereo output and 4 is float PCM. The buffer of 15360 bytes
    // holds 1920 frames of 8 bytes, which is four 10 ms blocks.
    EXPECT_EQ(calls[1], "AudioTrack#1 = new android.media.AudioTrack(3, 48000, 12, 4, 15360, 1)");
    EXPECT_EQ(calls[2], "AudioTrack#1.play()");
    EXPECT_EQ(calls[3], "AudioTrack#1.stop()");
    EXPECT_EQ(calls[4], "AudioTrack#1.release()");
}

TEST_F(AudioTrackOutputTest, ATrackWhoseWriteThrowsIsDroppedWithOneWarningAndPlaybackGoesOn) {
    auto clip = AudioClip::FromSamples("level", 48000, 1, std::vector<float>(48000, 0.25f));
    Rt().Audio().SetOutput(std::make_unique<AudioTrackAudioOutput>());
    AudioSource& s = Speaker(clip);
    s.SetLoop(true);
    s.Play();
    // Armed only after the output is in place, so the failure strikes a running track on its audio
    // thread and not while it is being opened. It stays armed until clearThrows at the end.
    JavaObject::CallStatic("com.vantrel.testing.android.Journal", "throwOn",
                           std::string("android.media.AudioTrack.write"));
    Play(0.2);
    std::size_t warnings = 0;
    // Each matching line adds one, so the total also shows a warning that is repeated for every
    // failed block.
    for (const auto& line : log.Texts(LogLevel::Warning))
        warnings += line.find("audio device AudioTrack stopped (AudioTrack.write threw") !=
                    std::string::npos;
    EXPECT_EQ(warnings, 1u);
    // The output now in place takes no samples, so the mixer only has to move its sources forward.
    EXPECT_FALSE(Rt().Audio().Output().WantsSamples());
    EXPECT_TRUE(s.IsPlaying());
    JavaObject::CallStatic("com.vantrel.testing.android.Journal", "clearThrows");
}

}  // namespace
}  // namespace Vantrel::Engine
