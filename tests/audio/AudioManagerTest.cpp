// The audio manager on the virtual clock: channels, tracks, effects and the three fades.

#include "vantrel/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "vantrel/core/AudioConfig.h"
#include "vantrel/core/ManagersBehaviour.h"
#include "vantrel/core/ServiceFailures.h"
#include "vantrel/engine/audio/AudioListener.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/audio/AudioOutput.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel {
namespace {

using Engine::AudioSource;
using Type = AudioManager::Type;

// The clips come from the source tree, whose path is compiled in as a macro; SetUp copies them
// into the test's own asset root.
const std::filesystem::path kShippedClips = std::filesystem::path(VANTREL_SOURCE_ASSETS) / "audio";
constexpr double kFrame = 1.0 / 64;  // exact in binary: the game clock adds up without drift

// Converts a plain list index. Going through a cast also allows numbers outside the lists, such as
// 5 or -1.
Audio::BGM Track(int n) {
    return static_cast<Audio::BGM>(n);
}
Audio::SE Effect(int n) {
    return static_cast<Audio::SE>(n);
}

class AudioManagerTest : public Testing::RuntimeFixture {
protected:
    // The base set-up runs first. The clips then go under assets/audio, where the relative paths
    // in the written configuration expect them.
    void SetUp() override {
        RuntimeFixture::SetUp();
        const auto clips = data.Path() / "assets" / "audio";
        std::filesystem::create_directories(clips);
        std::filesystem::copy(kShippedClips, clips, std::filesystem::copy_options::recursive);
    }

    // Fixes the numbers used throughout: music 0 tone_a440, 1 title, 2 stage, 3 tone_g392, 4 a
    // file that does not exist; effects 0 tap, 1 chime.
    void WriteConfig(bool createListener) {
        std::ofstream(data.Path() / "assets" / "AudioConfig.json")
            << R"({"CreateAudioListener":)" << (createListener ? "true" : "false")
            << R"(,"BGM":{"AudioList":["audio/bgm/tone_a440.ogg","audio/bgm/title.wav",)"
            << R"("audio/bgm/stage.wav","audio/bgm/tone_g392.ogg","audio/missing.ogg"]},)"
            << R"("SE":{"AudioList":["audio/se/tap.wav","audio/se/chime.ogg"]}})";
    }

    // Creates the manager on the first call, after the configuration has been written for it to
    // read. Later calls return the same manager and ignore the argument.
    AudioManager& Manager(bool createListener = true) {
        if (!manager) {
            WriteConfig(createListener);
            manager = AudioManager::Initialize();
        }
        return *manager;
    }

    // Asks for the manager first, so the scene object exists when it is looked up. The index
    // follows the order of the source components: 0 is music, 1 effects; anything else throws from
    // at().
    AudioSource& Channel(int index) {
        Manager();
        Engine::SceneObject* object = Rt().Find("~AudioManager");
        EXPECT_NE(object, nullptr);
        return *object->GetComponents<AudioSource>().at(static_cast<std::size_t>(index));
    }
    AudioSource& Bgm() { return Channel(0); }
    AudioSource& Se() { return Channel(1); }

    // One counter serves all fades of a test, so a second completion or one from an abandoned fade
    // shows up as a wrong total.
    std::function<void()> Counter() {
        return [this] { ++completions; };
    }
    // Rounds to whole frames: 0.5 s is 32 frames, while 0.1 s is 6.4 and becomes 6, or 0.094 s.
    void TickSeconds(double seconds) {
        Tick(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
    }

    // Null until Manager() is first called. Tests that call AudioManager::Initialize() themselves
    // leave it null.
    AudioManager* manager = nullptr;
    int completions = 0;
};

class AudioManagerInitializeTest : public AudioManagerTest,
                                   public ::testing::WithParamInterface<bool> {};

TEST_P(AudioManagerInitializeTest, BuildsItsSurvivingSceneObjectWithTwoQuietSources) {
    const bool createListener = GetParam();
    AudioManager& m = Manager(createListener);
    EXPECT_EQ(AudioManager::Instance(), &m);
    Engine::SceneObject* object = Rt().Find("~AudioManager");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->SurvivesSceneLoad());
    EXPECT_NE(object->GetComponent<AudioManager::AudioBehaviour>(), nullptr);
    const auto sources = object->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    // Music loops and effects do not. Neither starts by itself.
    EXPECT_TRUE(sources[0]->Loop());
    EXPECT_FALSE(sources[1]->Loop());
    EXPECT_FALSE(sources[0]->PlayOnStart());
    EXPECT_FALSE(sources[1]->PlayOnStart());
    EXPECT_EQ(object->GetComponent<Engine::AudioListener>() != nullptr, createListener);
    const auto receivers = ManagersBehaviour::Receivers();
    EXPECT_NE(std::find(receivers.begin(), receivers.end(), &m), receivers.end());
    EXPECT_EQ(m.GetPlayingBGMClip(), nullptr);
    // Comparing the pointer shows that the object itself survived the load and was not rebuilt
    // under the same name.
    Rt().LoadScene();
    EXPECT_EQ(Rt().Find("~AudioManager"), object);
}

// Without a usable AudioConfig the manager still starts, silent: the failure is reported
// with what was searched or wrong, and play calls are skipped with a warning.
TEST_F(AudioManagerTest, AMissingOrUnreadableConfigIsReportedAndTheGameRunsOnSilently) {
    // First no file at all, then valid JSON with a number where the list belongs. Both passes run
    // in the same runtime.
    for (const char* text : {static_cast<const char*>(nullptr), R"({"BGM":{"AudioList":3}})"}) {
        SCOPED_TRACE(text ? text : "no file");
        const auto file = data.Path() / "assets" / "AudioConfig.json";
        std::filesystem::remove(file);
        if (text)
            std::ofstream(file) << text;
        // Drops loaded assets, so that the second pass depends on the file just written and not on
        // anything kept from the first.
        Rt().Assets().UnloadAll();
        AudioManager* m = nullptr;
        ASSERT_NO_THROW(m = AudioManager::Initialize());
        ASSERT_NE(Rt().Find("~AudioManager"), nullptr);
        EXPECT_NO_THROW(m->PlayBGM(Track(0)));
        EXPECT_NO_THROW(m->PlayBGMWithFade(Track(1)));
        EXPECT_NO_THROW(m->PlaySE(static_cast<Audio::SE>(0)));
        EXPECT_EQ(m->GetPlayingBGMClip(), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "music 0 not played"));
    }
    const std::vector<ServiceFailure> failed = ServiceFailures::Of("AudioManager");
    // One failure for each pass, in order: the missing file first, then the malformed one, whose
    // reason also names the field.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_NE(failed[0].reason.find("AudioConfig.json under the asset root"), std::string::npos)
        << failed[0].reason;
    EXPECT_NE(failed[1].reason.find("cannot be read"), std::string::npos) << failed[1].reason;
    EXPECT_NE(failed[1].reason.find("AudioList"), std::string::npos) << failed[1].reason;
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutListener, AudioManagerInitializeTest, ::testing::Bool());

TEST_F(AudioManagerTest, PlayBGMOfTheCurrentTrackDoesNothingAndChangeBGMRestartsIt) {
    Manager().PlayBGM(Track(0));
    ASSERT_TRUE(Bgm().IsPlaying());
    EXPECT_EQ(Manager().GetPlayingBGMClip()->Name(), "tone_a440");
    TickSeconds(0.5);
    // The position stays at 0.5 s: asking for the current track neither restarts nor skips.
    // ChangeBGM below does restart it.
    Manager().PlayBGM(Track(0));
    EXPECT_NEAR(Bgm().Time(), 0.5, 1e-3);
    Manager().ChangeBGM(Track(0));
    EXPECT_EQ(Bgm().Time(), 0.0);
    EXPECT_TRUE(Bgm().IsPlaying());

    Manager().PlayBGM(Track(1));
    EXPECT_EQ(Manager().GetPlayingBGMClip()->Name(), "title");
    Manager().PauseBGM();
    EXPECT_FALSE(Bgm().IsPlaying());
    EXPECT_NE(Manager().GetPlayingBGMClip(), nullptr) << "a paused track keeps its clip";
    Manager().ResumeBGM();
    EXPECT_TRUE(Bgm().IsPlaying());
    Manager().StopBGM();
    EXPECT_FALSE(Bgm().IsPlaying());
    // Unlike a pause, a stop gives up the clip.
    EXPECT_EQ(Manager().GetPlayingBGMClip(), nullptr);
    Manager().PlayBGM(Track(1));  // stopped: the same number plays again
    EXPECT_TRUE(Bgm().IsPlaying());
}

TEST_F(AudioManagerTest, FadeInRisesWithTheGameClockAndCompletesOnceAtTheFirstStepAfterIt) {
    Manager().PlayBGM(Track(0));
    // A volume other than 0 and 1, so the 0 read after the next call can have come only from the
    // fade.
    Manager().SetVolume(0.8f);
    Manager().PlayBGMWithFade(Track(1), AudioManager::DefaultFadeTime, Counter());
    EXPECT_EQ(Manager().GetVolume(), 0.0f) << "the first step runs inside the call";
    EXPECT_EQ(Manager().GetPlayingBGMClip()->Name(), "title");
    double completedAt = -1;
    // 96 frames are 1.5 s, well past the end of the fade, so a second completion would be counted.
    for (int frame = 1; frame <= 96; ++frame) {
        Tick(1, kFrame);
        const double clock = Rt().GameTime();
        const float volume = Manager().GetVolume();
        if (completions > 0 && completedAt < 0)
            completedAt = clock;
        if (completions == 0) {
            // The volume follows elapsed game time and is updated in steps, so it can lag behind
            // the clock but not run ahead of it. The small margin covers float rounding.
            EXPECT_LE(volume, static_cast<float>(clock) + 1e-6f) << "at " << clock;
        }
        // A step of 1/30 s is 2.13 frames long, so steps land on every third frame. At frame 32
        // the last one was at frame 30, which gives 30/64 = 0.469, inside the tolerance.
        if (frame == 32) {
            EXPECT_NEAR(volume, 0.5f, 0.05f);
        }
    }
    // Steps come every 1/30 s of real time: at 63/64 s the last one below 1 s, then 66/64 s.
    EXPECT_EQ(completedAt, 66 * kFrame);
    EXPECT_EQ(completions, 1);
    // The last step runs at 66/64 s, yet the volume ends at exactly 1.
    EXPECT_EQ(Manager().GetVolume(), 1.0f);
    EXPECT_TRUE(Bgm().IsPlaying());
}

TEST_F(AudioManagerTest, AFadeOfZeroOrNegativeLengthFinishesInsideTheCall) {
    // NaN is neither below nor above zero, and it too has to count as "no time" instead of leaving
    // a fade that does not end.
    for (const float fadeTime : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(fadeTime);
        // Reset for each length; one pass then counts three completions: fade in, fade out,
        // change.
        completions = 0;
        Manager().PlayBGMWithFade(Track(2), fadeTime, Counter());
        EXPECT_EQ(Manager().GetVolume(), 1.0f);
        EXPECT_EQ(completions, 1);
        Manager().StopBGMWithFade(fadeTime, Counter());
        EXPECT_EQ(completions, 2);
        EXPECT_FALSE(Bgm().IsPlaying());
        EXPECT_NE(Manager().GetPlayingBGMClip(), nullptr) << "a fade-out keeps the clip";
        Manager().PlayBGM(Track(2));  // the fade-out forgot the track: it plays again
        EXPECT_TRUE(Bgm().IsPlaying());
        // Both halves run inside the call, but they report one completion between them.
        Manager().ChangeBGMWithFade(Track(3), fadeTime, Counter());
        EXPECT_EQ(completions, 3);
        EXPECT_EQ(Manager().GetPlayingBGMClip()->Name(), "tone_g392");
        EXPECT_TRUE(Bgm().IsPlaying());
        // Gives any step still pending the chance to run and complete again.
        TickSeconds(0.1);
        EXPECT_EQ(completions, 3);
    }
}

TEST_F(AudioManagerTest, AFadeStandsStillWhileTheTimeScaleIsZero) {
    Rt().SetTimeScale(0);
    Manager().PlayBGMWithFade(Track(0), 1.0f, Counter());
    // Steps keep coming in real time, but the volume is computed from the game clock, which stands
    // still.
    TickSeconds(3);
    EXPECT_EQ(Manager().GetVolume(), 0.0f);
    EXPECT_EQ(completions, 0);
    // The position has wrapped: 1.0 s after 3 s of play fits a loop of 2 s.
    EXPECT_NEAR(Bgm().Time(), 1.0, 1e-3) << "the track itself plays on in real time";
    Rt().SetTimeScale(2);
    // At double speed 0.25 s are 0.5 s of game time. The volume can lag by two frames, here 2 *
    // 2/64 = 0.0625, hence the wider tolerance.
    TickSeconds(0.25);
    EXPECT_NEAR(Manager().GetVolume(), 0.5f, 0.07f);
    // 19 more frames bring the game clock to 70/64 s, past the end of the fade.
    TickSeconds(0.3);
    EXPECT_EQ(completions, 1);
}

TEST_F(AudioManagerTest, PauseOrStopEndsAFadeForGoodWithoutCompletingIt) {
    Manager().PlayBGMWithFade(Track(0), 1.0f, Counter());
    TickSeconds(0.5);
    Manager().PauseBGM();
    // The exact value depends on where the last step fell, about 0.47 here; what counts is that it
    // no longer changes.
    const float left = Manager().GetVolume();
    const double position = Bgm().Time();
    EXPECT_GT(left, 0.3f);
    EXPECT_LT(left, 0.6f);
    TickSeconds(2);
    EXPECT_EQ(Manager().GetVolume(), left);
    EXPECT_EQ(Bgm().Time(), position);
    // Resuming brings back the track but not the fade.
    Manager().ResumeBGM();
    EXPECT_TRUE(Bgm().IsPlaying());
    TickSeconds(2);
    EXPECT_EQ(Manager().GetVolume(), left) << "the track goes on at the fade's last volume";
    EXPECT_EQ(completions, 0);

    // A fade-out interrupted by a new track: the volume stays where the fade left it.
    Manager().SetVolume(1);
    Manager().StopBGMWithFade(1.0f, Counter());
    TickSeconds(0.5);
    Manager().PlayBGM(Track(3));
    EXPECT_EQ(Manager().GetPlayingBGMClip()->Name(), "tone_g392");
    const float interrupted = Manager().GetVolume();
    EXPECT_NEAR(interrupted, 0.5f, 0.05f);
    TickSeconds(2);
    EXPECT_EQ(Manager().GetVolume(), interrupted);
    EXPECT_TRUE(Bgm().IsPlaying());
    // Neither the paused fade-in nor the replaced fade-out called its callback.
    EXPECT_EQ(completions, 0);
}

TEST_F(AudioManagerTest, AfterAFadeOutTheNextTrackPlaysAtTheVolumeItLeft) {
    Manager().PlayBGM(Track(0));
    Manager().StopBGMWithFade(1.0f, Counter());
    EXPECT_EQ(Manager().GetVolume(), 1.0f);
    TickSeconds(1.1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Bgm().IsPlaying());
    // The last step before 1 s falls at 63/64 s and leaves about 1/64 = 0.016. The step after it
    // stops the track without setting the volume to 0.
    const float left = Manager().GetVolume();
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(left, 0.05f);
    Manager().PlayBGM(Track(3));
    EXPECT_TRUE(Bgm().IsPlaying());
    // PlayBGM does not restore the volume, so after a fade-out a caller has to set it or use a
    // fade-in to hear the next track properly.
    EXPECT_EQ(Manager().GetVolume(), left);
}

TEST_F(AudioManagerTest, ChangeBGMWithFadeFadesOutThenInAndAnInterruptionEndsBoth) {
    Manager().PlayBGM(Track(0));
    // Each half takes the full 0.5 s, so the whole change lasts about 1 s.
    Manager().ChangeBGMWithFade(Track(1), 0.5f, Counter());
    TickSeconds(0.25);
    EXPECT_NEAR(Manager().GetVolume(), 0.5f, 0.07f);
    // The old track keeps its place until its fade-out has ended.
    EXPECT_EQ(Manager().GetPlayingBGMClip()->Name(), "tone_a440");
    TickSeconds(0.3);  // the fade-out has ended and the fade-in begun
    EXPECT_EQ(Manager().GetPlayingBGMClip()->Name(), "title");
    EXPECT_TRUE(Bgm().IsPlaying());
    EXPECT_LT(Manager().GetVolume(), 0.2f);
    // The end of the first half is not reported; the callback waits for the fade-in.
    EXPECT_EQ(completions, 0);
    TickSeconds(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Manager().GetVolume(), 1.0f);
    TickSeconds(1);
    EXPECT_EQ(completions, 1);

    // Interrupted in its first half: the new track never comes.
    Manager().ChangeBGMWithFade(Track(2), 1.0f, Counter());
    TickSeconds(0.4);
    Manager().StopBGM();
    // Longer than both halves together, so a second half still waiting would have started the new
    // track by now.
    TickSeconds(3);
    EXPECT_EQ(Manager().GetPlayingBGMClip(), nullptr);
    EXPECT_FALSE(Bgm().IsPlaying());
    EXPECT_EQ(completions, 1);
}

TEST_F(AudioManagerTest, VolumeAndMuteActOnTheirChannelAndDoNotStopAFade) {
    // Without a channel the call mutes both; with one it touches that channel alone.
    Manager().SetMute(true);
    EXPECT_TRUE(Manager().IsMute(Type::BGM));
    EXPECT_TRUE(Manager().IsMute(Type::SE));
    Manager().SetMute(false, Type::SE);
    EXPECT_FALSE(Se().Mute());
    EXPECT_TRUE(Bgm().Mute());
    const auto other = static_cast<Type>(7);  // anything but SE is the music channel
    Manager().SetMute(false, other);
    EXPECT_FALSE(Bgm().Mute());
    Manager().SetVolume(0.25f, Type::SE);
    // Goes to the music channel, as the 0.75 read below through the default channel shows.
    Manager().SetVolume(0.75f, other);
    EXPECT_EQ(Manager().GetVolume(Type::SE), 0.25f);
    EXPECT_EQ(Manager().GetVolume(), 0.75f);

    Manager().PlayBGMWithFade(Track(0), 1.0f, Counter());
    TickSeconds(0.25);
    Manager().SetVolume(0.9f);
    EXPECT_EQ(Manager().GetVolume(), 0.9f);
    // Three frames are enough for one step: at 18/64 s it sets the volume to about 0.28, replacing
    // the 0.9.
    TickSeconds(0.05);
    EXPECT_LT(Manager().GetVolume(), 0.4f) << "the fade's next step overwrote it";
    TickSeconds(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(AudioManagerTest, EffectsOverlapOnTheEffectChannelAndStopTogether) {
    Manager().PlaySE(Effect(0));
    Manager().PlaySE(Effect(1));
    // The same effect twice: a new shot does not cut off the one before it.
    Manager().PlaySE(Effect(1));
    EXPECT_EQ(Se().PlayingOneShots(), 3u);
    EXPECT_FALSE(Bgm().IsPlaying());
    // Six frames are 94 ms.
    TickSeconds(0.1);  // the tap (50 ms) is over, the chimes ring on
    EXPECT_EQ(Se().PlayingOneShots(), 2u);
    Manager().StopSE();
    EXPECT_EQ(Se().PlayingOneShots(), 0u);

    // Muted, the effects are silent in the mix.
    std::vector<float> mix(2 * 1024);
    Manager().PlaySE(Effect(1));
    Manager().SetMute(true, Type::SE);
    Rt().Audio().Render(mix.data(), 1024);  // glides to silence
    // The second block overwrites the first, so the check sees the state after the glide and not
    // the glide itself.
    Rt().Audio().Render(mix.data(), 1024);
    EXPECT_EQ(*std::max_element(mix.begin(), mix.end()), 0.0f);
    Manager().SetMute(false, Type::SE);
    Rt().Audio().Render(mix.data(), 1024);
    // The chime is heard again without another PlaySE: muting silenced it but did not end it.
    EXPECT_GT(*std::max_element(mix.begin(), mix.end()), 0.1f);
}

TEST_F(AudioManagerTest, NumbersOutsideTheListsThrowNamingListAndIndexAndChangeNothing) {
    // Sets up a playing track and a ringing effect, so that there is a state a rejected call could
    // disturb.
    Manager().PlayBGM(Track(0));
    Manager().PlaySE(Effect(1));
    TickSeconds(0.25);
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // The music list has entries 0 to 4 and the effect list 0 and 1, so 5 and 2 are the first
    // numbers past the end. Negative numbers must be refused as well and appear with their sign in
    // the message.
    const std::vector<Case> cases = {
        {"PlayBGM(5)", [&] { Manager().PlayBGM(Track(5)); },
         "AudioConfig.BGM.AudioList has no entry 5"},
        {"PlayBGM(-1)", [&] { Manager().PlayBGM(Track(-1)); },
         "AudioConfig.BGM.AudioList has no entry -1"},
        {"ChangeBGM(9)", [&] { Manager().ChangeBGM(Track(9)); },
         "AudioConfig.BGM.AudioList has no entry 9"},
        {"PlayBGMWithFade(5)", [&] { Manager().PlayBGMWithFade(Track(5), 1.0f, Counter()); },
         "AudioConfig.BGM.AudioList has no entry 5"},
        {"ChangeBGMWithFade(6)", [&] { Manager().ChangeBGMWithFade(Track(6), 1.0f, Counter()); },
         "AudioConfig.BGM.AudioList has no entry 6"},
        {"PlaySE(2)", [&] { Manager().PlaySE(Effect(2)); },
         "AudioConfig.SE.AudioList has no entry 2"},
        {"PlaySE(-3)", [&] { Manager().PlaySE(Effect(-3)); },
         "AudioConfig.SE.AudioList has no entry -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No frame passes between here and the checks below, so the position can be compared
        // exactly.
        const double position = Bgm().Time();
        try {
            c.call();
            // Reached only if the call returned normally. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Manager().GetPlayingBGMClip()->Name(), "tone_a440");
        EXPECT_EQ(Bgm().Time(), position);
        EXPECT_TRUE(Bgm().IsPlaying());
        // Still 1: the fading calls look up the number before they touch the volume.
        EXPECT_EQ(Manager().GetVolume(), 1.0f);
        EXPECT_EQ(Se().PlayingOneShots(), 1u);
    }
    // Longer than the 1 s fades asked for above, so one started by mistake would have completed.
    TickSeconds(1.5);
    EXPECT_EQ(completions, 0) << "no fade was started";
    EXPECT_EQ(Manager().GetVolume(), 1.0f);
    Manager().PlayBGM(Track(0));  // still the current track
    // 1.75 s have been played without a restart, so the rejected numbers did not replace the
    // remembered current track either.
    EXPECT_GT(Bgm().Time(), 1.0);
}

TEST_F(AudioManagerTest, AnEntryWhoseFileIsMissingPlaysNothingAndIsLogged) {
    // Number 4 is in the list, so this does not throw; it is the file behind it that cannot be
    // loaded.
    Manager().PlayBGM(Track(4));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "missing.ogg"));
    EXPECT_EQ(Manager().GetPlayingBGMClip(), nullptr);
    EXPECT_FALSE(Bgm().IsPlaying());
}

TEST_F(AudioManagerTest, AFadeInRenderedToAWavFileRisesFromSilenceToFullVolume) {
    const auto file = data.Path() / "fade.wav";
    // Installed before the fade begins, so that time 0 in the file is the fade's first step.
    Rt().Audio().SetOutput(std::make_unique<Engine::WavFileAudioOutput>(file));
    Manager().PlayBGMWithFade(Track(0), 0.5f, Counter());
    Tick(45, 1.0 / 60);  // 0.75 s
    EXPECT_EQ(completions, 1);
    // Has to come before the decoding below, which reads the finished file.
    Rt().Audio().SetOutput(nullptr);  // closes the file

    auto mix = Engine::AudioClip::Decode(file);
    ASSERT_EQ(mix->Channels(), 2);
    const int rate = mix->SampleRate();
    // The file holds exactly the ticked time; one frame is allowed for rounding.
    ASSERT_NEAR(static_cast<double>(mix->Frames()), 0.75 * rate, 1);
    // The root mean square of the left channel over 25 ms windows.
    auto rms = [&](double from) {
        const auto first = static_cast<std::size_t>(from * rate);
        const auto count = static_cast<std::size_t>(0.025 * rate);
        double sum = 0;
        // Samples are interleaved, so 2 * i is the left channel of frame i.
        for (std::size_t i = first; i < first + count; ++i)
            sum += std::pow(mix->Samples()[2 * i], 2);
        return std::sqrt(sum / static_cast<double>(count));
    };
    // The root mean square of a sine is its peak divided by the square root of 2: 0.5 / 1.414 =
    // 0.354.
    const double full = 0.5 / std::sqrt(2.0);  // the track is a sine at half scale
    EXPECT_LT(rms(0.0), 0.03 * full);
    // At 0.225 s of a 0.5 s fade the volume is about 0.45, and the stepping adds some lag; the
    // tolerance allows for both.
    EXPECT_NEAR(rms(0.225), 0.5 * full, 0.1 * full);
    // Well after the end of the fade, so the level has to be steady.
    EXPECT_NEAR(rms(0.7), full, 0.03 * full);
    // The first step (volume 0) holds until the second, 1/30 s later; from then on it rises.
    for (double t = 0.075; t < 0.5; t += 0.025)
        EXPECT_GT(rms(t), rms(t - 0.025)) << "rising at " << t;
}

TEST_F(AudioManagerTest, TheShippedAudioConfigNamesClipsThatPlay) {
    auto options = DefaultOptions();
    // Points at the source assets, so the shipped configuration is read. The manager is created
    // directly because the fixture's Manager() would write the test configuration.
    options.assetRoot = VANTREL_SOURCE_ASSETS;
    MakeRuntime(options);
    AudioManager& m = *AudioManager::Initialize();
    const AudioConfig& config = *AudioConfig::Instance();
    // With an empty list the loops below would pass without checking a clip.
    ASSERT_FALSE(config.BGM.AudioList.empty());
    ASSERT_FALSE(config.SE.AudioList.empty());
    for (std::size_t i = 0; i < config.BGM.AudioList.size(); ++i) {
        m.PlayBGM(Track(static_cast<int>(i)));
        EXPECT_NE(m.GetPlayingBGMClip(), nullptr) << config.BGM.AudioList[i];
    }
    for (std::size_t i = 0; i < config.SE.AudioList.size(); ++i)
        m.PlaySE(Effect(static_cast<int>(i)));
    auto* se = Rt().Find("~AudioManager")->GetComponents<AudioSource>().at(1);
    // No time passes between the calls, so no effect has ended yet and the count equals the list.
    // One that failed to load would be missing.
    EXPECT_EQ(se->PlayingOneShots(), config.SE.AudioList.size());
    // Nothing at all may be logged, not even a warning.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace Vantrel
