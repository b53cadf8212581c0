/*
 * Checks how ManagersBehaviour passes pause, resume and quit on to registered receivers.
 * Registration creates a dispatcher object in the scene when there is none, and the runtime's
 * events reach the receivers through it. Probe objects write each call to a journal, while the
 * fixture's log shows what the dispatcher wrote. Several tests change the receiver list from
 * inside OnPause, to pin down what a running pass sees and what waits for the next event.
 */
#include "vantrel/core/ManagersBehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vantrel/engine/scene/SceneObject.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

using Engine::LogLevel;

// A receiver that writes what it hears to a shared journal, and can run an action inside
// OnPause.
class Probe : public CallbackObject {
public:
    // The journal is held by reference and must outlive the probe.
    Probe(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}
    // The entry is written before the action runs, so a probe whose action throws or destroys
    // another receiver is still on record as called.
    void OnPause() override {
        journal.push_back(name + ".OnPause");
        if (onPause)
            onPause();
    }
    void OnResume() override { journal.push_back(name + ".OnResume"); }
    void OnQuit() override { journal.push_back(name + ".OnQuit"); }
    // This name is what the dispatcher logs for the receiver on pause and resume.
    std::string ToString() const override { return name; }
    std::function<void()> onPause;

private:
    std::string name;
    std::vector<std::string>& journal;
};

class ManagersBehaviourTest : public Testing::RuntimeFixture {
protected:
    // Declared ahead of the probes because members are built in this order and destroyed in
    // reverse, so the journal exists for as long as they refer to it.
    std::vector<std::string> journal;
    Probe a{"A", journal}, b{"B", journal}, c{"C", journal};
};

// Only registration brings the dispatcher into being, and a second one reuses it. The object has
// to survive scene loads, since receivers are not tied to a scene.
TEST_F(ManagersBehaviourTest, FirstRegistrationCreatesOneDispatcherObject) {
    EXPECT_EQ(ManagersBehaviour::Instance(), nullptr);
    ManagersBehaviour::UnRegisterCallbackObject(&a);  // does not create it
    EXPECT_EQ(ManagersBehaviour::Instance(), nullptr);
    ManagersBehaviour::RegisterCallbackObject(&a);
    ManagersBehaviour::RegisterCallbackObject(&b);
    ASSERT_NE(ManagersBehaviour::Instance(), nullptr);
    EXPECT_EQ(Rt().FindAll("~ManagersBehavior").size(), 1u);
    EXPECT_TRUE(ManagersBehaviour::Instance()->GetSceneObject().SurvivesSceneLoad());
    EXPECT_THROW(ManagersBehaviour::RegisterCallbackObject(nullptr), std::invalid_argument);
}

TEST_F(ManagersBehaviourTest, PauseLogsEveryReceiverThenCallsEachOnceInRegistrationOrder) {
    ManagersBehaviour::RegisterCallbackObject(&b);
    ManagersBehaviour::RegisterCallbackObject(&a);
    // A repeated registration neither adds a second call nor moves the receiver: B stays ahead of
    // A.
    ManagersBehaviour::RegisterCallbackObject(&b);  // already there
    Rt().Pause();
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"B.OnPause", "A.OnPause"}));

    log.Clear();
    journal.clear();
    Rt().Resume();
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"B.OnResume", "A.OnResume"}));

    log.Clear();
    journal.clear();
    // Quit calls the receivers in the same order but, unlike pause and resume, does not log them.
    Rt().Quit();
    EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"B.OnQuit", "A.OnQuit"}));
}

// A pass works from the receivers present when it began. B is removed by A yet still hears this
// pause, and C, added at the same moment, waits for the next one.
TEST_F(ManagersBehaviourTest, ChangesMadeDuringAPassShowFromTheNextEvent) {
    ManagersBehaviour::RegisterCallbackObject(&a);
    ManagersBehaviour::RegisterCallbackObject(&b);
    a.onPause = [&] {
        ManagersBehaviour::UnRegisterCallbackObject(&b);
        ManagersBehaviour::RegisterCallbackObject(&c);
    };
    Rt().Pause();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnPause", "B.OnPause"}));
    journal.clear();
    a.onPause = nullptr;
    Rt().Pause();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnPause", "C.OnPause"}));
}

// The whole order of one event: every receiver logged first, then every one called.
TEST_F(ManagersBehaviourTest, APauseLogsAllReceiversBeforeCallingAny) {
    ManagersBehaviour::RegisterCallbackObject(&b);
    ManagersBehaviour::RegisterCallbackObject(&a);
    // Log lines go into the same journal as the calls, because two separate lists could not show
    // which came first.
    const Engine::EventToken sink =
        Engine::EngineLog::AddSink([this](Engine::LogLevel level, std::string_view text) {
            if (level == LogLevel::Info)
                journal.push_back("log " + std::string(text));
        });
    Rt().Pause();
    Rt().Resume();
    // The sink captures this fixture, so it is removed before the fixture goes away.
    Engine::EngineLog::RemoveSink(sink);
    EXPECT_EQ(journal, (std::vector<std::string>{"log B", "log A", "B.OnPause", "A.OnPause",
                                                 "log B", "log A", "B.OnResume", "A.OnResume"}));
}

// Destroying a receiver takes it off the list without an explicit call, and the others keep their
// order.
TEST_F(ManagersBehaviourTest, ADestroyedReceiverLeavesTheDispatcher) {
    auto gone = std::make_unique<Probe>("Gone", journal);
    ManagersBehaviour::RegisterCallbackObject(&a);
    ManagersBehaviour::RegisterCallbackObject(gone.get());
    ManagersBehaviour::RegisterCallbackObject(&b);
    gone.reset();
    EXPECT_EQ(ManagersBehaviour::Receivers(), (std::vector<CallbackObject*>{&a, &b}));
    Rt().Pause();
    Rt().Quit();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A.OnPause", "B.OnPause", "A.OnQuit", "B.OnQuit"}));
}

// Inside one pass: a receiver destroyed by an earlier one is skipped (it no longer exists),
// while one that was merely unregistered still hears this event.
TEST_F(ManagersBehaviourTest, APassSkipsAReceiverDestroyedDuringItButNotAnUnregisteredOne) {
    // The doomed receiver is registered between the other two, so the pass still has its entry
    // ahead when A destroys it and must step over it to reach B.
    auto doomed = std::make_unique<Probe>("Doomed", journal);
    ManagersBehaviour::RegisterCallbackObject(&a);
    ManagersBehaviour::RegisterCallbackObject(doomed.get());
    ManagersBehaviour::RegisterCallbackObject(&b);
    a.onPause = [&] {
        doomed.reset();
        ManagersBehaviour::UnRegisterCallbackObject(&b);
    };
    Rt().Pause();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnPause", "B.OnPause"}));
    // Both changes did reach the live list, even though B heard the event.
    EXPECT_EQ(ManagersBehaviour::Receivers(), (std::vector<CallbackObject*>{&a}));

    // An object made later (quite possibly at the same address) is a new receiver: the
    // note of the destroyed one ended with the pass.
    journal.clear();
    a.onPause = nullptr;
    auto later = std::make_unique<Probe>("Later", journal);
    ManagersBehaviour::RegisterCallbackObject(later.get());
    Rt().Pause();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnPause", "Later.OnPause"}));
}

// The exception does not leave Pause: it ends the pass, so B is not called, and its text is logged
// as an error. The second pause shows that no state of the broken pass is left behind to block or
// shorten the next.
TEST_F(ManagersBehaviourTest, AFailingReceiverEndsThePassAndTheNextEventStartsAFreshOne) {
    ManagersBehaviour::RegisterCallbackObject(&a);
    ManagersBehaviour::RegisterCallbackObject(&b);
    a.onPause = [] { throw std::runtime_error("receiver failed"); };
    Rt().Pause();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnPause"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "receiver failed"));
    journal.clear();
    a.onPause = nullptr;
    Rt().Pause();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnPause", "B.OnPause"}));
}

// The receiver list does not live in the scene object, so A is still registered after the
// dispatcher is destroyed. Events are lost in between, until the next registration makes a new
// dispatcher that serves A and B.
TEST_F(ManagersBehaviourTest, ADestroyedDispatcherIsMadeAgainAndKeepsItsReceivers) {
    ManagersBehaviour::RegisterCallbackObject(&a);
    Engine::DestroyImmediate(ManagersBehaviour::Instance()->GetSceneObject());
    EXPECT_EQ(ManagersBehaviour::Instance(), nullptr);
    Rt().Pause();
    EXPECT_TRUE(journal.empty());  // nobody to forward
    ManagersBehaviour::RegisterCallbackObject(&b);
    EXPECT_EQ(Rt().FindAll("~ManagersBehavior").size(), 1u);
    Rt().Pause();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnPause", "B.OnPause"}));
}

TEST_F(ManagersBehaviourTest, TheDispatcherSurvivesSceneLoads) {
    ManagersBehaviour::RegisterCallbackObject(&a);
    Rt().LoadScene();
    ASSERT_NE(ManagersBehaviour::Instance(), nullptr);
    Rt().Pause();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnPause"}));
}

}  // namespace
}  // namespace Vantrel
