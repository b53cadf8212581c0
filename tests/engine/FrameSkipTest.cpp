// Skipping idle frames: the same scene played frame by frame and with idle frames skipped
// wakes everything in the same frames with the same clocks, bit for bit; whatever needs a
// frame keeps the runtime stepping.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/engine/MainThread.h"
#include "vantrel/engine/Routine.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/input/Input.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Engine {
namespace {

using Trace = std::vector<std::string>;

std::string stamp(Runtime& rt, const std::string& what) {
    return what + "@" + std::to_string(rt.FrameCount()) + " r" +
           std::to_string(std::bit_cast<std::uint64_t>(rt.RealTime())) + " g" +
           std::to_string(std::bit_cast<std::uint64_t>(rt.GameTime())) + " u" +
           std::to_string(rt.UtcNowTicks()) + " a" + std::to_string(rt.Audio().FramesAdvanced());
}

// Hosts routines and does nothing per frame.
struct Host : Behaviour {
    FrameWake NextWake() override { return FrameWake::Never(); }
};

// Acts in the first frame at or after each of its times, and says when that is.
struct Alarm : Behaviour {
    Trace* trace = nullptr;
    double next = 0.45;
    void Update() override {
        Runtime& rt = Runtime::Require();
        if (rt.RealTime() < next)
            return;
        trace->push_back(stamp(rt, "alarm"));
        next += 0.73;
    }
    FrameWake NextWake() override { return FrameWake::AtRealTime(next); }
};

struct Gone : Behaviour {
    Trace* trace = nullptr;
    FrameWake NextWake() override { return FrameWake::Never(); }
    void OnDestroy() override { trace->push_back(stamp(Runtime::Require(), "destroyed")); }
};

Routine realTicks(Trace& trace, Runtime& rt) {
    for (int i = 0; i < 6; ++i) {
        co_await WaitForSecondsRealtime{0.37};
        trace.push_back(stamp(rt, "real"));
    }
}

Routine gameTicks(Trace& trace, Runtime& rt) {
    for (int i = 0; i < 4; ++i) {
        co_await WaitForSeconds{1.1};
        trace.push_back(stamp(rt, "game"));
        if (i == 1)
            rt.SetTimeScale(1.7);
    }
}

// Plays `frames` frames of a scene of routines on both clocks, a scaled game clock, a timed
// destruction and a behaviour with a wake time of its own; with `skip`, idle frames pass in
// one step. The host's own wake time (every 100th frame) is honoured too.
Trace play(bool skip, int frames, std::uint64_t* skippedOut = nullptr) {
    Trace trace;
    RuntimeOptions options;
    options.virtualUtcStartTicks = kVirtualUtcStartTicks;
    Runtime rt(options);
    rt.Audio();  // a mixer that counts the frames, with nothing playing
    rt.SetTimeScale(0.6);
    Host& host = SceneObject::Create("host").AddComponent<Host>();
    SceneObject::Create("alarm").AddComponent<Alarm>().trace = &trace;
    SceneObject& doomed = SceneObject::Create("doomed");
    doomed.AddComponent<Gone>().trace = &trace;
    Destroy(doomed, 2.9);
    host.StartRoutine(realTicks(trace, rt));
    host.StartRoutine(gameTicks(trace, rt));
    const double dt = 1.0 / 60;
    std::uint64_t skipped = 0;
    for (int i = 0; i < frames; ++i) {
        if (skip) {
            const double hostWake = dt * 100 * (1 + static_cast<int>(rt.RealTime() / (dt * 100)));
            const std::uint64_t n = rt.SkipIdleFrames(dt, static_cast<std::uint64_t>(frames - i),
                                                      FrameWake::AtRealTime(hostWake));
            skipped += n;
            i += static_cast<int>(n);
            if (i >= frames)
                break;
        }
        rt.Tick(dt);
        if (rt.FrameCount() % 100 == 0)
            trace.push_back(stamp(rt, "host"));
    }
    trace.push_back(stamp(rt, "end"));
    if (skippedOut)
        *skippedOut = skipped;
    return trace;
}

TEST(FrameSkipTest, SkippingWakesEverythingInTheSameFrameWithTheSameClocksBitForBit) {
    std::uint64_t skipped = 0;
    const Trace stepped = play(false, 600);
    const Trace skipping = play(true, 600, &skipped);
    EXPECT_EQ(stepped, skipping);
    ASSERT_GT(stepped.size(), 20u);
    // Most frames did nothing and passed in one step; the alarm, the routines, the
    // destruction and the host's frames ran.
    EXPECT_GT(skipped, 450u);
    EXPECT_LT(skipped, 600u);
}

struct Busy : Behaviour {};  // says nothing: every frame

Routine everyFrame() {
    for (;;)
        co_await NextFrame{};
}

TEST(FrameSkipTest, WhateverNeedsTheNextFrameKeepsTheRuntimeStepping) {
    RuntimeOptions options;
    options.virtualUtcStartTicks = kVirtualUtcStartTicks;
    Runtime rt(options);
    const double dt = 1.0 / 60;
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 0u) << "before the first frame";
    rt.Tick(dt);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 10u) << "an empty runtime, up to the limit";
    EXPECT_EQ(rt.FrameCount(), 11u);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10, FrameWake::EveryFrame()), 0u) << "the host";
    EXPECT_EQ(rt.SkipIdleFrames(0, 10), 0u) << "frames of no time";

    SceneObject& host = SceneObject::Create("host");
    Host& h = host.AddComponent<Host>();
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 0u) << "a behaviour not yet started";
    rt.Tick(dt);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 10u);

    RoutineHandle r = h.StartRoutine(everyFrame());
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 0u) << "a routine waiting for the next frame";
    r.Stop();
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 10u);

    Busy& busy = SceneObject::Create("busy").AddComponent<Busy>();
    rt.Tick(dt);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 0u) << "a behaviour that asks for every frame";
    busy.SetEnabled(false);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 10u) << "unless it is disabled";

    rt.GetInput().SetPointerPressed(true);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 0u) << "a press to dispatch";
    rt.Tick(dt);
    rt.GetInput().SetPointerPressed(false);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 0u) << "a release to dispatch";
    rt.Tick(dt);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 10u);

    AudioSource& source = host.AddComponent<AudioSource>();
    source.SetClip(AudioClip::FromSamples("tone", 48000, 1, std::vector<float>(48000, 0.5f)));
    rt.Tick(dt);
    source.Play();
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 0u) << "a sound playing";
    source.Stop();
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 10u);

    bool ran = false;
    std::thread([&] { rt.MainQueue()->Post([&] { ran = true; }); }).join();
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 0u) << "an action posted from another thread";
    rt.Tick(dt);
    EXPECT_TRUE(ran);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 10u);

    Destroy(host);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 0u) << "a destruction due";
    rt.Tick(dt);
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 10u);

    rt.Quit();
    EXPECT_EQ(rt.SkipIdleFrames(dt, 10), 0u) << "after Quit";
}

}  // namespace
}  // namespace Vantrel::Engine
