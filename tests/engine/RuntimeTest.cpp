/*
 * These tests cover the life of a runtime: the order of behaviour callbacks, startup hooks,
 * destruction, scene loading, activity and the clocks. Objects are created in the current runtime,
 * and Tick advances it by whole frames. The recorders write into a journal shared within the test,
 * so one list shows the order of calls across objects. Exceptions from hooks and behaviours go to
 * the log and the frame carries on.
 */
#include "vantrel/engine/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel::Engine {
namespace {

using Testing::RuntimeFixture;

// Records every engine callback it receives into a shared journal.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::vector<std::string>& journal, std::string tag = "r")
        : journal(journal), tag(std::move(tag)) {}
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void OnApplicationPause(bool paused) override {
        journal.push_back(tag + (paused ? ".Pause" : ".Resume"));
    }
    void OnApplicationQuit() override { journal.push_back(tag + ".Quit"); }
    void OnDestroy() override { journal.push_back(tag + ".Destroy"); }

private:
    std::vector<std::string>& journal;
    std::string tag;
};

class RuntimeTest : public RuntimeFixture {
protected:
    std::vector<std::string> j;  // outlives the runtime, which is torn down first
};

TEST_F(RuntimeTest, BehaviourCallbacksArriveInEngineOrder) {
    auto& o = SceneObject::Create("a");
    o.AddComponent<Recorder>(j);
    // Awake runs inside AddComponent. Start waits for the first frame and comes just before the
    // first Update.
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake"}));
    Tick(2);
    Rt().Pause();
    Rt().Resume();
    Rt().Quit();
    // Two frames give one Start and two updates. Pause, Resume and Quit reach the behaviour during
    // the call, without a frame.
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.Start", "r.Update", "r.Update", "r.Pause",
                                           "r.Resume", "r.Quit"}));
    EXPECT_TRUE(Rt().HasQuit());
}

TEST_F(RuntimeTest, StartupHooksRunOnceInOrderAndAFailingHookIsLogged) {
    std::vector<std::string> ran;
    auto options = DefaultOptions();
    options.startupHooks = {{"first", [&] { ran.push_back("first"); }},
                            {"broken", [&] { throw std::runtime_error("bad hook"); }},
                            {"last", [&] { ran.push_back("last"); }}};
    MakeRuntime(options);
    Tick(3);
    // The hooks have run by now, and a further Start must not repeat them.
    Rt().Start();
    // The broken hook stands in the middle, so the last entry shows that its exception did not
    // stop the ones behind it.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "last"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad hook"));
}

TEST_F(RuntimeTest, DeferredDestructionWaitsForTheEndOfTheFrameImmediateDoesNot) {
    auto& deferred = SceneObject::Create("deferred");
    deferred.AddComponent<Recorder>(j, "d");
    auto& immediate = SceneObject::Create("immediate");
    immediate.AddComponent<Recorder>(j, "i");
    // A Ref can be asked whether its object still exists, which a plain reference cannot once the
    // object is gone.
    Ref<SceneObject> deferredRef = &deferred;
    Ref<SceneObject> immediateRef = &immediate;

    Destroy(deferred);
    Destroy(deferred);  // twice is harmless
    // Until the frame ends, the object is alive and can still be found by name.
    EXPECT_TRUE(deferredRef.IsAlive());
    EXPECT_EQ(Rt().Find("deferred"), &deferred);
    DestroyImmediate(immediate);
    EXPECT_FALSE(immediateRef.IsAlive());
    EXPECT_EQ(Rt().Find("immediate"), nullptr);

    j.clear();
    Tick();
    // The deferred one still updates in its last frame, then goes.
    EXPECT_EQ(j, (std::vector<std::string>{"d.Start", "d.Update", "d.Destroy"}));
    EXPECT_FALSE(deferredRef.IsAlive());
    // Require turns the use of a destroyed object into an exception.
    EXPECT_THROW(deferredRef.Require(), MissingObjectError);
}

TEST_F(RuntimeTest, DestroyingAParentTakesChildrenLastFirst) {
    auto& parent = SceneObject::Create("p");
    for (const char* n : {"c0", "c1", "c2"}) {
        auto& c = SceneObject::Create(n);
        c.AddComponent<Recorder>(j, n);
        // The parent is set after the recorder is added, so the Awake entries come first and are
        // cleared below.
        c.GetTransform().SetParent(&parent.GetTransform());
    }
    j.clear();
    DestroyImmediate(parent);
    // Children go in the reverse of the order in which they were attached. The parent has no
    // recorder, so its own end shows only in the object count.
    EXPECT_EQ(j, (std::vector<std::string>{"c2.Destroy", "c1.Destroy", "c0.Destroy"}));
    EXPECT_EQ(Rt().SceneObjectCount(), 0u);
}

TEST_F(RuntimeTest, LoadSceneKeepsOnlySurvivors) {
    auto& keep = SceneObject::Create("keep");
    keep.DontDestroyOnLoad();
    SceneObject::Create("drop");
    // An object survives if it was marked with DontDestroyOnLoad before this call. The unmarked
    // one is gone when it returns.
    Rt().LoadScene();
    EXPECT_NE(Rt().Find("keep"), nullptr);
    EXPECT_EQ(Rt().Find("drop"), nullptr);
}

TEST_F(RuntimeTest, AThrowingBehaviourIsLoggedAndOthersStillRun) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("update failed"); }
    };
    // The thrower is created first, so an exception that ended the update pass could keep the
    // recorder from running.
    SceneObject::Create("t").AddComponent<Thrower>();
    SceneObject::Create("r").AddComponent<Recorder>(j);
    Tick();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "update failed"));
    EXPECT_NE(std::find(j.begin(), j.end(), "r.Update"), j.end());
}

TEST_F(RuntimeTest, InactiveObjectsAndDisabledBehavioursDoNotUpdate) {
    auto& parent = SceneObject::Create("p");
    auto& child = SceneObject::Create("c");
    child.GetTransform().SetParent(&parent.GetTransform());
    child.AddComponent<Recorder>(j, "c");
    auto& other = SceneObject::Create("o").AddComponent<Recorder>(j, "o");
    // The child is not switched off itself. It stays silent because its parent is inactive.
    parent.SetActive(false);
    other.SetEnabled(false);
    j.clear();
    Tick();
    EXPECT_TRUE(j.empty());
    parent.SetActive(true);
    Tick();
    // Start was held back while the child was inactive and comes with its first active frame. The
    // other behaviour is still disabled and adds nothing.
    EXPECT_EQ(j, (std::vector<std::string>{"c.Start", "c.Update"}));
}

TEST_F(RuntimeTest, ClocksFollowTheTimeScaleAndVirtualUtc) {
    // Four frames of 0.25 make one second on both clocks. With the scale at 0 the next four add a
    // second to real time alone, and frames are still counted.
    Tick(4, 0.25);
    EXPECT_DOUBLE_EQ(Rt().GameTime(), 1.0);
    EXPECT_DOUBLE_EQ(Rt().RealTime(), 1.0);
    Rt().SetTimeScale(0);
    Tick(4, 0.25);
    EXPECT_DOUBLE_EQ(Rt().GameTime(), 1.0);
    EXPECT_DOUBLE_EQ(Rt().RealTime(), 2.0);
    EXPECT_EQ(Rt().FrameCount(), 8u);
    // Universal time follows real time, not game time: two seconds at 10,000,000 ticks each are
    // 20,000,000.
    EXPECT_EQ(Rt().UtcNowTicks(), Testing::kVirtualUtcStart + 20000000);
    // Zero is a valid scale that freezes game time, but a negative one is refused.
    EXPECT_THROW(Rt().SetTimeScale(-1), std::invalid_argument);
}

TEST_F(RuntimeTest, OnlyOneRuntimeAtATime) {
    Rt();
    // Constructing a second runtime must throw while the fixture's own one exists.
    EXPECT_THROW(Runtime second, std::logic_error);
    runtime.reset();
    // Without a runtime, Current gives null, so callers can test for it, whereas Require throws.
    EXPECT_EQ(Runtime::Current(), nullptr);
    EXPECT_THROW(Runtime::Require(), std::logic_error);
}

}  // namespace
}  // namespace Vantrel::Engine
