/*
 * These tests cover coroutines that a behaviour runs across frames. StartRoutine runs the body up
 * to its first wait, each Tick resumes the routines whose wait is over, and the handle reports or
 * ends the run. Waits follow game time, real time or plain frames. Stopping, an exception or the
 * destruction of the host ends a routine, and the steps list shows how far each one got.
 */
#include "vantrel/engine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel::Engine {
namespace {

struct Host : Behaviour {};

class RoutineTest : public Testing::RuntimeFixture {
protected:
    // The host is created on first use. After a test destroys it, this pointer is stale and host()
    // must not be called again.
    Host& host() {
        if (!h)
            h = &SceneObject::Create("host").AddComponent<Host>();
        return *h;
    }
    Host* h = nullptr;
    std::vector<std::string> steps;
};

// The coroutine keeps references to the list and the runtime, so both must outlive it. The frame
// number in each entry shows when a step ran.
Routine Steps(std::vector<std::string>& steps, Runtime& rt, double seconds, bool realtime) {
    steps.push_back("first@" + std::to_string(rt.FrameCount()));
    if (realtime) {
        co_await WaitForSecondsRealtime{seconds};
    } else {
        co_await WaitForSeconds{seconds};
    }
    steps.push_back("second@" + std::to_string(rt.FrameCount()));
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndGameTimeWaitsFollowTheScale) {
    RoutineHandle r = host().StartRoutine(Steps(steps, Rt(), 0.5, false));
    EXPECT_EQ(steps, (std::vector<std::string>{"first@0"}));
    EXPECT_TRUE(r.IsRunning());
    Rt().SetTimeScale(0);
    Tick(100, 0.1);  // frozen game clock: nothing happens
    EXPECT_EQ(steps.size(), 1u);
    Rt().SetTimeScale(1);
    // The 100 frozen frames still count, so the second step lands on frame 104. 0.125 is exact in
    // binary, so four frames give 0.5 with no rounding error.
    Tick(4, 0.125);  // game time reaches 0.5 on the fourth frame
    EXPECT_EQ(steps, (std::vector<std::string>{"first@0", "second@104"}));
    EXPECT_FALSE(r.IsRunning());
    r.Stop();  // stopping a finished routine is harmless
}

TEST_F(RoutineTest, RealtimeWaitsIgnoreTheTimeScale) {
    Rt().SetTimeScale(0);
    host().StartRoutine(Steps(steps, Rt(), 0.25, true));
    Tick(2, 0.125);
    EXPECT_EQ(steps, (std::vector<std::string>{"first@0", "second@2"}));
}

TEST_F(RoutineTest, ZeroSecondWaitsAndNextFrameWaitAtLeastOneFrame) {
    // The list is passed as a parameter because a coroutine keeps its parameters in its own frame,
    // whereas captures stay in the lambda object.
    auto routine = [](std::vector<std::string>& s) -> Routine {
        co_await WaitForSeconds{0};
        s.push_back("after zero");
        co_await NextFrame{};
        s.push_back("after frame");
    };
    host().StartRoutine(routine(steps));
    EXPECT_TRUE(steps.empty());
    Tick();
    EXPECT_EQ(steps, (std::vector<std::string>{"after zero"}));
    Tick();
    // Each wait costs a frame of its own, even the one of zero seconds.
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(RoutineTest, StoppedRoutinesAndRoutinesOfDestroyedBehavioursNeverContinue) {
    RoutineHandle a = host().StartRoutine(Steps(steps, Rt(), 0.1, false));
    RoutineHandle b = host().StartRoutine(Steps(steps, Rt(), 0.1, false));
    a.Stop();
    a.Stop();
    EXPECT_FALSE(a.IsRunning());
    DestroyImmediate(host().GetSceneObject());
    Tick(10, 0.1);
    // Both first steps ran inside StartRoutine. One second of frames passes after that, ten times
    // the wait, and neither second step appears.
    EXPECT_EQ(steps, (std::vector<std::string>{"first@0", "first@0"}));
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndAwaitAnother) {
    // The handle is declared before the coroutine that captures it and filled when StartRoutine
    // returns. The call to Stop therefore has to come after a wait, because during the first step
    // the handle is still empty.
    RoutineHandle self;
    auto inner = [](std::vector<std::string>& s) -> Routine {
        s.push_back("inner start");
        co_await NextFrame{};
        s.push_back("inner end");
    };
    auto outer = [&](std::vector<std::string>& s) -> Routine {
        // Awaiting another routine starts it at once, so its first entry is there before any
        // frame. The outer one continues when the inner one has ended.
        co_await inner(s);
        s.push_back("outer after inner");
        co_await NextFrame{};
        self.Stop();
        s.push_back("outer after stop");  // the current step still finishes
        co_await NextFrame{};
        s.push_back("never");
    };
    self = host().StartRoutine(outer(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"inner start"}));
    // Five frames are more than the waits need, so the missing last entry is due to the stop and
    // not to a lack of time.
    Tick(5);
    EXPECT_EQ(steps, (std::vector<std::string>{"inner start", "inner end", "outer after inner",
                                               "outer after stop"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndGoesToTheLog) {
    auto failing = []() -> Routine {
        // The wait moves the exception out of StartRoutine and into a frame, where it must end up
        // in the log and not leave Tick.
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    };
    RoutineHandle r = host().StartRoutine(failing());
    Tick();
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine broke"));
}

}  // namespace
}  // namespace Vantrel::Engine
