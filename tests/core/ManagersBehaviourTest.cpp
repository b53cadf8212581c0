#include "core/ManagersBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

using Engine::LogLevel;

// A receiver that writes what it hears to a shared journal, and can run an action inside
// OnPause.
class Probe : public CallbackObject {
public:
    Probe(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}
    void OnPause() override {
        journal.push_back(name + ".OnPause");
        if (onPause)
            onPause();
    }
    void OnResume() override { journal.push_back(name + ".OnResume"); }
    void OnQuit() override { journal.push_back(name + ".OnQuit"); }
    std::string ToString() const override { return name; }
    std::function<void()> onPause;

private:
    std::string name;
    std::vector<std::string>& journal;
};

class ManagersBehaviourTest : public Testing::RuntimeFixture {
protected:
    std::vector<std::string> journal;
    Probe a{"A", journal}, b{"B", journal}, c{"C", journal};
};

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
    Rt().Quit();
    EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"B.OnQuit", "A.OnQuit"}));
}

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
