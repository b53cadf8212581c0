// Device outputs: the hand-over from the game thread's sources to a device thread that mixes,
// with a device driven by hand, and the SDL2 output captured through SDL's disk driver.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioListener.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/audio/DeviceAudioOutput.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Engine {
namespace {

// The output is opened at this rate, so frame counts turn into seconds by dividing by it.
constexpr int kRate = AudioMixer::kDefaultSampleRate;
// One block is 10 ms, the same time that Frame() moves the game on, so a Frame() and a Block()
// keep both sides level.
constexpr std::size_t kBlock = kRate / 100;

// A device whose blocks the test asks for, as the device thread would.
class ManualDevice final : public DeviceAudioOutput {
public:
    // Starts no thread: the test calls Fill itself through Block, which makes the order of game
    // and device steps exact.
    void Open(int sampleRate) override { opened = sampleRate; }
    std::string Describe() const override { return "manual"; }
    // Returns interleaved stereo, so the left sample of frame i is at 2 * i and the right one
    // follows it.
    std::vector<float> Block(std::size_t frames = kBlock) {
        std::vector<float> stereo(2 * frames);
        Fill(stereo.data(), frames);
        return stereo;
    }
    using DeviceAudioOutput::CountUnderruns;
    using DeviceAudioOutput::ReportFailure;
    int opened = 0;
};

// Rises evenly from just above 0 to 0.5. No two samples are equal and none is 0, so a value tells
// the position in the clip and cannot be taken for silence.
std::shared_ptr<const AudioClip> Ramp(std::size_t frames, int rate = kRate) {
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[i] = 0.5f * static_cast<float>(i + 1) / static_cast<float>(frames);
    return AudioClip::FromSamples("ramp", rate, 1, std::move(s));
}

class AudioDeviceTest : public Testing::RuntimeFixture {
protected:
    // Starting with the scene is switched off, so sound begins only where a test calls Play. The
    // listener sits on the same object as the source.
    AudioSource& Speaker() {
        SceneObject& o = SceneObject::Create("speaker");
        o.AddComponent<AudioListener>();
        auto& s = o.AddComponent<AudioSource>();
        s.SetPlayOnStart(false);
        return s;
    }
    ManualDevice& Attach() {
        auto device = std::make_unique<ManualDevice>();
        // The reference is taken before the pointer moves into the audio system, which owns the
        // device from then on.
        ManualDevice& d = *device;
        Rt().Audio().SetOutput(std::move(device));
        EXPECT_EQ(d.opened, kRate);
        return d;
    }
    void Frame() { Rt().Tick(static_cast<double>(kBlock) / kRate); }
};

TEST_F(AudioDeviceTest, TheDevicePlaysTheClipFromItsStartFollowsVolumeAndPauseAndLetsATailRing) {
    ManualDevice& device = Attach();
    AudioSource& s = Speaker();
    s.SetClip(Ramp(3 * kBlock));
    s.Play();
    // Play changes only the game side; the voice is handed over during the tick.
    EXPECT_EQ(device.Block()[0], 0.0f) << "nothing reaches the device before the frame";
    Frame();
    const std::vector<float> first = device.Block();
    // A mono clip reaches both channels at full level, starting with its very first sample.
    for (std::size_t i = 0; i < kBlock; ++i) {
        ASSERT_FLOAT_EQ(first[2 * i], s.Clip()->Samples()[i]) << "frame " << i;
        ASSERT_FLOAT_EQ(first[2 * i + 1], first[2 * i]);
    }
    // Paused: the device holds the voice where it was.
    s.Pause();
    Frame();
    EXPECT_EQ(device.Block()[2 * 100], 0.0f);
    s.UnPause();
    s.SetVolume(0.5f);
    Frame();
    const std::vector<float> second = device.Block();
    // The new volume of 0.5 does not apply at once: the first sample still has the old gain of 1
    // and the last one has nearly 0.5. A jump would be heard as a click.
    EXPECT_FLOAT_EQ(second[0], s.Clip()->Samples()[kBlock]) << "continues where it was held";
    EXPECT_NEAR(second[2 * (kBlock - 1)], 0.5f * s.Clip()->Samples()[2 * kBlock - 1], 1e-3)
        << "the gain glides to the new volume across the block";

    // The game side reaches the clip's end before the device does; the device plays the rest.
    Frame();
    Frame();
    // The game has now counted four unpaused frames against a clip of three blocks, so it has
    // ended there. The device has mixed two of them and still owes the third.
    EXPECT_FALSE(s.IsPlaying());
    const std::vector<float> tail = device.Block();
    // The clip ends at 0.5 and the volume is 0.5, so the last sample is about 0.25.
    EXPECT_NEAR(tail[2 * (kBlock - 1)], 0.5f * s.Clip()->Samples()[3 * kBlock - 1], 1e-6);
    EXPECT_EQ(device.Block()[0], 0.0f);
}

TEST_F(AudioDeviceTest, ADeviceAheadOfTheGameEndsAClipOnceAndDoesNotStartItAgain) {
    ManualDevice& device = Attach();
    AudioSource& s = Speaker();
    s.SetClip(Ramp(2 * kBlock));
    s.Play();
    Frame();
    device.Block();
    device.Block();  // the device has played the whole clip; the game side is halfway
    EXPECT_TRUE(s.IsPlaying());
    Frame();
    // The game still counts the clip as playing when it hands over this frame. The device must
    // remember that the voice has ended and not begin it again.
    EXPECT_EQ(device.Block()[2 * 10], 0.0f);
    Frame();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(device.Block()[2 * 10], 0.0f);
}

TEST_F(AudioDeviceTest, AStoppedVoiceFadesOutWithinABlockAndItsClipIsLetGo) {
    ManualDevice& device = Attach();
    AudioSource& s = Speaker();
    std::weak_ptr<const AudioClip> held;
    {
        // The inner scope drops the test's own pointer, so held expires once the source and the
        // hand-over have both let the clip go.
        auto clip = AudioClip::FromSamples("level", kRate, 1, std::vector<float>(kRate, 0.25f));
        held = clip;
        s.SetClip(clip);
        s.SetLoop(true);
        s.Play();
        s.PlayOneShot(clip);
    }
    Frame();
    // The looped voice and the one-shot play the same clip together: 0.25 + 0.25 = 0.5.
    EXPECT_FLOAT_EQ(device.Block()[2 * 10], 0.5f);
    s.Stop();
    // Removes the source's own hold, leaving only the hand-over's.
    s.SetClip(nullptr);
    Frame();
    const std::vector<float> fade = device.Block();
    EXPECT_NEAR(fade[0], 0.5f, 1e-3);
    // The fade is even across the block, so the middle is near 0.25, half of the starting level.
    EXPECT_LT(fade[2 * (kBlock / 2)], 0.26f);
    EXPECT_NEAR(fade[2 * (kBlock - 1)], 0.0f, 2e-3);
    EXPECT_EQ(device.Block()[0], 0.0f);
    Frame();  // the game side hears the voices were given back
    EXPECT_TRUE(held.expired()) << "the hand-over holds no clip after its voices ended";
}

TEST_F(AudioDeviceTest, UnderrunsAreLoggedAtMostOnceASecondAndAFailedDeviceGivesWayToSilence) {
    ManualDevice& device = Attach();
    AudioSource& s = Speaker();
    s.SetClip(AudioClip::FromSamples("level", kRate, 1, std::vector<float>(kRate, 0.25f)));
    s.SetLoop(true);
    s.Play();
    // Looks for the word in each warning, so warnings about anything else are not counted.
    auto underrunLines = [&] {
        std::size_t n = 0;
        for (const auto& line : log.Texts(LogLevel::Warning))
            n += line.find("underrun") != std::string::npos;
        return n;
    };
    // Game time decides when a line is due. At 10 ms a frame, the lines come at 0, 1 and 2 s, and
    // one that covers a full second reports 100.
    for (int i = 0; i < 250; ++i) {  // 2.5 s, an underrun in every block
        device.CountUnderruns(1);
        Frame();
    }
    // The total goes on counting whether or not a line was logged.
    EXPECT_EQ(device.Underruns(), 250u);
    EXPECT_EQ(underrunLines(), 3u);  // at 0, 1 and 2 s
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio device manual: 100 underruns"));

    device.ReportFailure("unplugged");
    // The second report must not add a warning: three underrun lines and one about the failure
    // make the four expected below. The switch of output happens in a later tick, not inside the
    // call.
    device.ReportFailure("and again");
    Frame();
    Frame();
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio device manual stopped (unplugged)"));
    EXPECT_FALSE(Rt().Audio().Output().WantsSamples()) << "the null output took over";
    // Source time must keep moving on the null output, or clips would never end once the device is
    // gone.
    const double before = s.Time();
    Frame();
    EXPECT_GT(s.Time(), before) << "playback goes on without a device";
}

#ifdef VANTREL_WITH_SDL2

TEST_F(AudioDeviceTest, WithoutASoundDeviceTheRuntimeWarnsOnceAndStaysSilent) {
    // SDL reads the variable when its audio starts, so it is set before the runtime is made.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto options = DefaultOptions();
    options.audioOutput = AudioOutputChoice::Device;
    MakeRuntime(options);
    AudioSource& s = Speaker();
    s.SetClip(AudioClip::FromSamples("level", kRate, 1, std::vector<float>(kRate, 0.25f)));
    s.Play();
    Frame();
    // Exactly one warning, even after a clip was started and a frame has passed.
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound device (SDL2 audio"));
    EXPECT_FALSE(Rt().Audio().Output().WantsSamples());
    EXPECT_TRUE(s.IsPlaying());
}

// What SDL's disk driver wrote: 32-bit float stereo, the left channel.
std::vector<float> Captured(const std::filesystem::path& file) {
    // A stereo frame is 8 bytes, two floats of 4, and the left one comes first. The samples are
    // copied with memcpy because a char buffer may not be read as floats directly; an incomplete
    // last frame is dropped.
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> left(bytes.size() / 8);
    for (std::size_t i = 0; i < left.size(); ++i)
        std::memcpy(&left[i], bytes.data() + 8 * i, sizeof(float));
    return left;
}

TEST_F(AudioDeviceTest, SdlPlaysA440HzFadeInAtItsPitchAndEnvelopeAndAStoppedClipStops) {
    const auto capture = data.Path() / "device.raw";
    // The disk driver writes the mixed sound to the named file instead of a sound card. Both
    // variables must be set before the device opens.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    auto options = DefaultOptions();
    options.audioOutput = AudioOutputChoice::Device;
    MakeRuntime(options);
    // Asks for the audio now, so a device that failed to open has already warned when the log is
    // checked.
    Rt().Audio();
    ASSERT_TRUE(log.Texts(LogLevel::Warning).empty()) << log.Texts(LogLevel::Warning)[0];

    constexpr double kPi = 3.14159265358979323846;
    // Three seconds of sound, longer than the 1.4 s played, so the silence at the end can come
    // only from Stop.
    std::vector<float> sine(3 * 22050);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] =
            0.5f * static_cast<float>(std::sin(2 * kPi * 440.0 * static_cast<double>(i) / 22050.0));
    AudioSource& s = Speaker();
    s.SetClip(AudioClip::FromSamples("a440", 22050, 1, std::move(sine)));
    s.SetVolume(0);
    s.Play();
    // The game's loop in real time: the volume rises from 0 to 1 over the first second, the
    // clip stops at 1.4 s and the loop goes on for another 0.4 s.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    bool stopped = false;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        const auto now = Clock::now();
        const double t = std::chrono::duration<double>(now - start).count();
        if (t > 1.8)
            break;
        if (!stopped && t >= 1.4) {
            s.Stop();
            stopped = true;
        } else if (!stopped) {
            s.SetVolume(static_cast<float>(std::min(t, 1.0)));
        }
        // The tick gets the time that really passed, as a 4 ms sleep often lasts longer. A fixed
        // step would let the game fall behind the device, which runs in real time.
        Rt().Tick(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    // The capture is complete only once the device is closed. The source belongs to this runtime,
    // so s must not be used after this.
    runtime.reset();  // closes the device

    const std::vector<float> left = Captured(capture);
    ASSERT_GT(left.size(), static_cast<std::size_t>(1.5 * kRate)) << "the device ran";
    std::size_t onset = 0;
    // Skips the silence before the fade. Times below count from this first audible sample, because
    // the moment the device started is not known.
    while (onset < left.size() && std::abs(left[onset]) < 1e-4f)
        ++onset;
    std::size_t end = left.size();
    while (end > onset && std::abs(left[end - 1]) < 1e-4f)
        --end;
    // An all-silent capture would leave onset at the end and every window out of range.
    ASSERT_LT(onset, left.size()) << "the device played nothing";
    const double heard = static_cast<double>(end - onset) / kRate;
    EXPECT_NEAR(heard, 1.4, 0.08) << "sound from the start of the fade to the stop";
    EXPECT_GT(static_cast<double>(left.size() - end) / kRate, 0.2) << "silence after the stop";

    // The window must lie inside the capture. The latest one used ends at 1.05 + 0.25 = 1.30 s,
    // before the stop at 1.4 s.
    auto window = [&](double from, double seconds) {
        const auto first = onset + static_cast<std::size_t>(from * kRate);
        return std::vector<float>(
            left.begin() + static_cast<std::ptrdiff_t>(first),
            left.begin() +
                static_cast<std::ptrdiff_t>(first + static_cast<std::size_t>(seconds * kRate)));
    };
    auto rms = [](const std::vector<float>& w) {
        double sum = 0;
        for (float v : w)
            sum += static_cast<double>(v) * v;
        return std::sqrt(sum / static_cast<double>(w.size()));
    };
    // Pitch: zero crossings over 0.25 s at full volume.
    const std::vector<float> steady = window(1.05, 0.25);
    int crossings = 0;
    // A sine changes sign twice per cycle: 440 Hz over 0.25 s gives about 220 changes, and 220 / 2
    // / 0.25 is 440. The tolerance of 4 Hz allows about two changes more or fewer.
    for (std::size_t i = 1; i < steady.size(); ++i)
        crossings += (steady[i - 1] < 0) != (steady[i] < 0);
    EXPECT_NEAR(crossings / 2.0 / 0.25, 440.0, 4.0);
    // Envelope: the level follows the volume's line, and only rises.
    const double full = 0.5 / std::sqrt(2.0);
    // A sine with a peak of 0.5 has an RMS level of 0.5 / √2, about 0.354.
    EXPECT_NEAR(rms(steady), full, 0.03 * full);
    // The volume equals the time during the first second, so at 0.5 s the level should be half of
    // full, about 0.177. The window is centred on t so that the rise before and after it nearly
    // cancels.
    for (double t : {0.25, 0.5, 0.75})
        EXPECT_NEAR(rms(window(t - 0.025, 0.05)), t * full, 0.06 * full) << "at " << t << " s";
    double previous = 0;
    // Each window holds 440 * 0.05 = 22 whole cycles, so its level depends on the volume and not
    // on where in a cycle it begins. A step back or a flat stretch in the fade would fail here.
    for (double t = 0.05; t < 0.95; t += 0.05) {
        const double level = rms(window(t, 0.05));
        EXPECT_GT(level, previous) << "rising at " << t << " s";
        previous = level;
    }
}

#endif

}  // namespace
}  // namespace Vantrel::Engine
