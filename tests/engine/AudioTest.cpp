// The engine's audio: clip decoding, sources, listener, mixer and outputs.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioListener.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/audio/AudioOutput.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Engine {
namespace {

const std::filesystem::path kAssets = VANTREL_SOURCE_ASSETS;
constexpr int kRate = AudioMixer::kDefaultSampleRate;

std::shared_ptr<const AudioClip> Constant(float level, double seconds, int rate = kRate,
                                          int channels = 1) {
    // The cast drops a fraction of a frame, so 0.5 s at 48000 Hz gives exactly 24000 frames. The
    // vector then holds frames times channels floats, because samples are interleaved.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    return AudioClip::FromSamples("constant", rate, channels,
                                  std::vector<float>(frames * channels, level));
}

class AudioTest : public Testing::RuntimeFixture {
protected:
    AudioMixer& Mixer() { return Rt().Audio(); }

    // A source on an object that also carries the listener.
    AudioSource& Speaker(bool withListener = true) {
        SceneObject& o = SceneObject::Create("speaker");
        if (withListener)
            o.AddComponent<AudioListener>();
        auto& s = o.AddComponent<AudioSource>();
        s.SetPlayOnStart(false);
        return s;
    }

    // Renders `frames` frames and returns the left channel.
    std::vector<float> Left(std::size_t frames) {
        std::vector<float> stereo(2 * frames);
        Mixer().Render(stereo.data(), frames);
        std::vector<float> left(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            left[i] = stereo[2 * i];
            EXPECT_FLOAT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "mono is centred, frame " << i;
        }
        return left;
    }
};

TEST_F(AudioTest, DecodesTheShippedWavAdpcmAndOggClips) {
    struct Case {
        const char* file;
        double seconds;
    };
    for (const Case& c : {Case{"audio/bgm/title.wav", 0.5}, Case{"audio/se/tap.wav", 0.05},
                          Case{"audio/bgm/tone_a440.ogg", 2.0}, Case{"audio/se/chime.ogg", 0.4}}) {
        SCOPED_TRACE(c.file);
        auto clip = AudioClip::Decode(kAssets / c.file);
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_EQ(clip->Channels(), 1);
        // At 22050 Hz a tolerance of 0.01 s is about 220 frames.
        EXPECT_NEAR(clip->LengthSeconds(), c.seconds, 0.01);
        float peak = 0;
        for (std::size_t i = 0; i < clip->Frames(); ++i)
            peak = std::max(peak, std::abs(clip->Samples()[i]));
        EXPECT_GT(peak, 0.3f);  // a tone, not silence
        EXPECT_LT(peak, 1.0f);
        // For a mono clip the index Frames() is one past the last real sample. The clip keeps a
        // zero there, so interpolation from the last sample has a neighbour to read.
        EXPECT_EQ(clip->Samples()[clip->Frames()], 0.0f);  // the guard frame
    }
}

TEST_F(AudioTest, BadClipsAreClearErrorsAndLoadClipLogsThemAndCaches) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Decode opens it.
    std::ofstream(data.Path() / "noise.wav") << "not a sound file";
    for (const auto& file : {data.Path() / "missing.ogg", data.Path() / "noise.wav"}) {
        // A plain try block is used because the message matters as well as the type: it has to
        // contain the path of the file that failed.
        try {
            AudioClip::Decode(file);
            ADD_FAILURE() << "decoded " << file;
        } catch (const AudioClipError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    // Three samples cannot be split into whole stereo frames, so they are refused. Three channels
    // are refused even when there are no samples at all.
    EXPECT_THROW(AudioClip::FromSamples("odd", kRate, 2, {0.f, 0.f, 0.f}), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromSamples("wide", kRate, 3, {}), std::invalid_argument);

    // A mixer of its own, rooted at the assets folder, resolves the relative names below without
    // touching the runtime's mixer.
    AudioMixer mixer(kAssets);
    auto first = mixer.LoadClip("audio/se/tap.wav");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "tap");
    // Comparing the shared pointers shows that both spellings of the path lead to one cached clip,
    // not to two equal copies.
    EXPECT_EQ(mixer.LoadClip("audio/./se/tap.wav"), first);
    // Where Decode throws, LoadClip returns null and leaves the reason in the error log, so
    // callers have to check the pointer.
    EXPECT_EQ(mixer.LoadClip("audio/absent.ogg"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "audio/absent.ogg"));
}

// The mix of a looping clip at another rate, in blocks of awkward sizes, against linear
// interpolation worked out frame by frame in double precision: the fast paths (four frames at
// a time, fixed-point positions) stay on it over many wraps, for mono and stereo clips.
TEST_F(AudioTest, ResamplingStaysOnTheReferenceOverLongLoopedMixes) {
    for (const int channels : {1, 2}) {
        const int rate = 22050;
        const std::size_t frames = 997;  // a prime: the loop never lines up with a block
        std::vector<float> samples(frames * static_cast<std::size_t>(channels));
        // In the stereo round the samples alternate between left and right, so the two channels
        // carry different values and a mix-up between them would show.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::sin(0.37f * static_cast<float>(i)) * 0.5f;
        AudioSource& s = Speaker();
        s.SetClip(AudioClip::FromSamples("loop", rate, channels, samples));
        s.SetLoop(true);
        s.SetVolume(0.75f);
        s.Play();
        // The distance moved in the clip for each output frame: 22050 / 48000 = 0.459375.
        const double step = static_cast<double>(rate) / kRate;
        double pos = 0;
        std::size_t mixed = 0;
        // The blocks add up to 14357 output frames, or about 6595 clip frames, so the loop wraps
        // six times. Sizes such as 1, 3, 7 and 250 are not multiples of four and also exercise the
        // frames left over after groups of four.
        for (const std::size_t block : {1u, 3u, 250u, 4096u, 7u, 10000u}) {
            std::vector<float> stereo(2 * block);
            Mixer().Render(stereo.data(), block);
            for (std::size_t k = 0; k < block; ++k, ++mixed) {
                const auto index = static_cast<std::size_t>(pos);
                const double frac = pos - static_cast<double>(index);
                // After frame 996 comes frame 0, so a looping clip blends its end into its
                // beginning and not into the silent guard frame.
                const std::size_t next = (index + 1) % frames;
                for (int c = 0; c < 2; ++c) {
                    // A mono clip feeds both output channels from its single sample, at full
                    // level.
                    const int from = channels == 1 ? 0 : c;
                    const double a = samples[index * channels + from];
                    const double b = samples[next * channels + from];
                    ASSERT_NEAR(stereo[2 * k + c], (a + (b - a) * frac) * 0.75, 2e-5)
                        << channels << " channel(s), frame " << mixed << ", channel " << c;
                }
                pos = std::fmod(pos + step, static_cast<double>(frames));
            }
        }
        // Time() counts seconds of the clip, so multiplying by the clip's own rate gives the
        // position in frames.
        EXPECT_NEAR(s.Time() * rate, pos, 1e-3);
        // Without this the mono loop would still be playing in the stereo round and would be added
        // to its mix.
        DestroyImmediate(s.GetSceneObject());
    }
}

TEST_F(AudioTest, MixesAtTheSourceVolumeResamplesAndPansStereoClips) {
    AudioSource& s = Speaker();
    // A ramp at half the mixer's rate: every other output frame falls between two samples.
    s.SetClip(AudioClip::FromSamples("ramp", kRate / 2, 1, {0.0f, 0.2f, 0.4f, 0.6f}));
    s.SetVolume(0.5f);
    s.Play();
    const std::vector<float> out = Left(10);
    // Each output frame moves half a sample, which is 0.1 on the ramp and 0.05 after the volume.
    // Frame 6 lands on the last sample, 0.6 * 0.5 = 0.3. Frame 7 is halfway from there to the zero
    // guard frame, giving 0.15, and frame 8 is past the end.
    const std::vector<float> expected = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f,
                                         0.3f, 0.15f, 0.0f, 0.0f};  // the last sample fades out
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6) << "frame " << i;
    // Rendering alone ends the clip; no Tick is needed for the state to change.
    EXPECT_FALSE(s.IsPlaying());

    s.SetClip(AudioClip::FromSamples("stereo", kRate, 2, {0.25f, -0.5f, 0.25f, -0.5f}));
    // The volume is changed while the source is stopped, so the first frame already has the full
    // level and no glide from 0.5 is heard.
    s.SetVolume(1);
    s.Play();
    float stereo[4];
    Mixer().Render(stereo, 2);
    EXPECT_FLOAT_EQ(stereo[0], 0.25f);
    EXPECT_FLOAT_EQ(stereo[1], -0.5f);
}

TEST_F(AudioTest, PlaybackFollowsRealTimeWhateverTheTimeScale) {
    AudioSource& s = Speaker();
    s.SetClip(Constant(0.1f, 1.0));
    s.Play();
    Rt().SetTimeScale(0);
    // 32 ticks of 1/64 s make 0.5 s. The scale of 0 would hold the position at zero if playback
    // followed scaled time.
    Tick(32, 1.0 / 64);
    EXPECT_NEAR(s.Time(), 0.5, 1e-3);
    EXPECT_TRUE(s.IsPlaying());
    // Together with the first 32 this makes 65/64 s, just past the end of the one-second clip.
    Tick(33, 1.0 / 64);
    EXPECT_FALSE(s.IsPlaying()) << "a clip that is not looping ends";
    EXPECT_EQ(s.Time(), 0.0);

    s.SetLoop(true);
    s.Play();
    Tick(80, 1.0 / 64);  // 1.25 s
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.25, 1e-3);
}

TEST_F(AudioTest, PauseHoldsUnPauseContinuesStopRewindsAndANewClipStops) {
    AudioSource& s = Speaker();
    s.SetClip(Constant(0.1f, 2.0));
    s.Play();
    // The default tick is 1/64 s, so 16 ticks move the position by 0.25 s.
    Tick(16);  // 0.25 s
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsPaused());
    // A whole second passes here, yet the position must still be 0.25 s afterwards.
    Tick(64);
    EXPECT_NEAR(s.Time(), 0.25, 1e-3);
    s.UnPause();
    Tick(16);
    EXPECT_NEAR(s.Time(), 0.5, 1e-3);
    EXPECT_TRUE(s.IsPlaying());

    s.Play();  // from the beginning again
    EXPECT_EQ(s.Time(), 0.0);
    Tick(16);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.Time(), 0.0);
    s.UnPause();  // nothing to continue
    EXPECT_FALSE(s.IsPlaying());

    s.Play();
    // Replacing the clip in the middle of playback stops the source, and the new clip waits for a
    // Play of its own.
    s.SetClip(Constant(0.2f, 2.0));
    EXPECT_FALSE(s.IsPlaying());
    s.SetClip(nullptr);
    s.Play();  // without a clip nothing plays
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, PlayOnStartPlaysAtTheFirstFrameOnlyWhenOn) {
    auto clip = Constant(0.1f, 1.0);
    auto& on = SceneObject::Create("on").AddComponent<AudioSource>();
    auto& off = SceneObject::Create("off").AddComponent<AudioSource>();
    EXPECT_TRUE(on.PlayOnStart());
    off.SetPlayOnStart(false);
    on.SetClip(clip);
    off.SetClip(clip);
    // Setting a clip starts nothing by itself. The start belongs to the first Tick, which leaves
    // time to change the flag after the component is added.
    EXPECT_FALSE(on.IsPlaying());
    Tick();
    EXPECT_TRUE(on.IsPlaying());
    EXPECT_FALSE(off.IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapFollowVolumeAndMuteAndEndOnTheirOwnOrWithStop) {
    AudioSource& s = Speaker();
    auto shot = Constant(0.25f, 0.5);
    s.PlayOneShot(shot);
    s.PlayOneShot(shot);
    s.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(s.PlayingOneShots(), 3u);
    // The shots add up: 0.25 + 0.25 + 0.25 * 0.5 = 0.625. The source has no clip of its own here.
    EXPECT_NEAR(Left(4)[3], 0.625f, 1e-6);
    s.SetVolume(0.5f);
    // One block takes up the whole glide, so the next one is steady at 0.625 * 0.5 = 0.3125.
    Left(1024);  // the gain glides to the new volume within one block
    EXPECT_NEAR(Left(4)[3], 0.3125f, 1e-6);
    s.SetMute(true);
    Left(1024);
    EXPECT_EQ(Left(4)[3], 0.0f);
    EXPECT_EQ(s.PlayingOneShots(), 3u) << "muted one-shots still run";
    Tick(40);  // 0.625 s: all three have ended
    EXPECT_EQ(s.PlayingOneShots(), 0u);

    s.PlayOneShot(shot);
    // Stop ends the one-shots too, not just the source's clip.
    s.Stop();
    EXPECT_EQ(s.PlayingOneShots(), 0u);
    // A null one-shot is an error, whereas Play without a clip quietly does nothing.
    EXPECT_THROW(s.PlayOneShot(nullptr), std::invalid_argument);
}

TEST_F(AudioTest, VolumeChangesGlideAcrossABlockInsteadOfJumping) {
    AudioSource& s = Speaker();
    s.SetClip(Constant(1.0f, 1.0));
    s.SetVolume(0);
    s.Play();
    // A block at volume 0 is rendered first, so the glide below has a known starting gain.
    Left(64);
    s.SetVolume(1);
    // The gain runs from the old to the new volume over the length of the block, here 100 frames.
    // Frame 0 still has the old gain, frame 99 has 0.99, and the full volume is first reached in
    // the next block.
    const std::vector<float> ramp = Left(100);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        EXPECT_NEAR(ramp[i], static_cast<float>(i) / 100, 1e-5) << "frame " << i;
    EXPECT_NEAR(Left(1)[0], 1.0f, 1e-6);
    // Volumes are clamped to the range 0 to 1, and NaN becomes 0, so it cannot spread into the
    // mix.
    s.SetVolume(7);
    EXPECT_EQ(s.Volume(), 1.0f);
    s.SetVolume(std::nanf(""));
    EXPECT_EQ(s.Volume(), 0.0f);
}

TEST_F(AudioTest, NothingIsHeardWithoutAListenerOrFromAnInactiveSource) {
    AudioSource& s = Speaker(false);
    s.SetClip(Constant(0.5f, 1.0));
    s.Play();
    EXPECT_FALSE(Mixer().HasListener());
    EXPECT_EQ(Left(4)[3], 0.0f);
    EXPECT_GT(s.Time(), 0.0) << "an unheard source still plays on";

    auto& listener = SceneObject::Create("ears").AddComponent<AudioListener>();
    // The sound comes back over one block, so the level is checked only after it.
    Left(1024);
    EXPECT_NEAR(Left(1)[0], 0.5f, 1e-6);
    DestroyImmediate(listener.GetSceneObject());
    EXPECT_FALSE(Mixer().HasListener());

    // A listener is present again, so the silence that follows can only come from the inactive
    // source.
    SceneObject::Create("ears").AddComponent<AudioListener>();
    s.GetSceneObject().SetActive(false);
    const double held = s.Time();
    EXPECT_EQ(Left(256)[255], 0.0f);
    EXPECT_EQ(s.Time(), held) << "an inactive source keeps its place";
}

TEST_F(AudioTest, SkippingWithoutSamplesEndsAndLoopsWhereMixingWould) {
    auto clip = AudioClip::FromSamples("short", 22050, 1, std::vector<float>(1000, 0.1f));
    auto& mixed = Speaker();
    auto& skipped = Speaker();
    for (AudioSource* s : {&mixed, &skipped}) {
        s->SetClip(clip);
        s->SetLoop(true);
        s->Play();
        s->PlayOneShot(clip);
    }
    std::vector<float> buffer(2 * 777);
    // With no output set, Advance moves the sources forward without mixing samples, which is the
    // path being compared with Render.
    Mixer().SetOutput(nullptr);
    // The sources take turns: one is active only during Render, the other only during Advance.
    // Each moves 9 * 777 = 6993 output frames, about 3212 clip frames, so the 1000-frame loop
    // wraps three times and the one-shots are long over.
    for (int i = 0; i < 9; ++i) {
        mixed.GetSceneObject().SetActive(true);
        skipped.GetSceneObject().SetActive(false);
        Mixer().Render(buffer.data(), 777);
        mixed.GetSceneObject().SetActive(false);
        skipped.GetSceneObject().SetActive(true);
        // The extra nanosecond keeps rounding from turning 777 frames into 776. Even nine of them
        // add far less than one frame.
        Mixer().Advance(777.0 / kRate + 1e-9);
    }
    EXPECT_NEAR(mixed.Time(), skipped.Time(), 1e-9);
    EXPECT_EQ(mixed.PlayingOneShots(), 0u);
    EXPECT_EQ(skipped.PlayingOneShots(), 0u);
}

TEST_F(AudioTest, TheWavOutputReceivesEveryFrameOfRealTime) {
    const auto file = data.Path() / "mix.wav";
    auto output = std::make_unique<WavFileAudioOutput>(file);
    // The mixer takes ownership below, so this reference is kept to query the output. It is valid
    // only while the mixer holds that output.
    WavFileAudioOutput& wav = *output;
    Mixer().SetOutput(std::move(output));
    AudioSource& s = Speaker();
    s.SetClip(Constant(0.5f, 10.0));
    s.SetLoop(true);
    s.Play();
    Tick(60, 1.0 / 60);  // fractions of a frame carry over
    // One second of ticks should give one second of frames. The tolerance of one covers a last
    // fraction that has not yet become a whole frame.
    EXPECT_NEAR(static_cast<double>(wav.FramesWritten()), kRate, 1);
    EXPECT_EQ(Mixer().FramesAdvanced(), wav.FramesWritten());

    auto back = AudioClip::Decode(file);  // readable while still open
    EXPECT_EQ(back->SampleRate(), kRate);
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_EQ(back->Frames(), wav.FramesWritten());
    // The file is interleaved stereo, so index 2 * 1000 is the left sample of frame 1000.
    EXPECT_NEAR(back->Samples()[2 * 1000], 0.5f, 1e-3);

    EXPECT_THROW(Mixer().SetOutput(
                     std::make_unique<WavFileAudioOutput>(data.Path() / "no" / "such" / "dir.wav")),
                 std::runtime_error);
    EXPECT_EQ(&Mixer().Output(), &wav) << "the old output stays when the new one cannot open";
}

}  // namespace
}  // namespace Vantrel::Engine
