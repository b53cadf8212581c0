/*
 * Drives a StateMachine through ChangeState and Update with states whose actions append to a
 * journal, then compares the whole journal, so a missing, extra or misplaced call fails. The order
 * pinned here is Exit of the old state, replacement of the current state, then Enter of the new
 * one; Update runs Execute. Later tests cover changes made inside actions, actions that throw and
 * a null state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/stages/FiniteStateMachine/StateMachine.h"

namespace Vantrel::FiniteStateMachine {
namespace {

// A state whose actions write what they do into a shared journal.
std::shared_ptr<State> Journaled(const std::string& name, std::vector<std::string>& journal) {
    auto state = std::make_shared<State>(name);
    // The journal is held by reference and must outlive every call of the actions; the name is
    // copied into each closure.
    state->Enter = [&journal, name] { journal.push_back("enter " + name); };
    state->Execute = [&journal, name] { journal.push_back("execute " + name); };
    state->Exit = [&journal, name] { journal.push_back("exit " + name); };
    return state;
}

using Journal = std::vector<std::string>;

TEST(StateTest, TextFormShowsTheNameOrNothing) {
    EXPECT_EQ(State("Idle").ToString(), "State Name: Idle");
    EXPECT_EQ(State().ToString(), "State Name: ");
    // An unnamed state has an empty optional, which equals no string, so Name() tells it apart
    // from a state whose given name is empty.
    EXPECT_FALSE(State().Name().has_value());
    EXPECT_EQ(State("").Name(), std::string());
}

TEST(StateMachineTest, NewMachineTicksNothingAndFirstChangeOnlyEnters) {
    Journal journal;
    StateMachine machine;
    EXPECT_EQ(machine.CurrentState(), nullptr);
    // With no current state there is nothing to execute, and the call must simply return.
    machine.Update();
    auto a = Journaled("A", journal);
    machine.ChangeState(a);
    machine.Update();
    machine.Update();
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_EQ(journal, (Journal{"enter A", "execute A", "execute A"}));
}

TEST(StateMachineTest, ChangingLeavesThenEntersEvenForTheSameState) {
    Journal journal;
    StateMachine machine;
    auto a = Journaled("A", journal);
    auto b = Journaled("B", journal);
    machine.ChangeState(a);
    machine.ChangeState(b);
    // A change to the state that is already current is not skipped: B exits and enters again,
    // which gives the last two journal entries.
    machine.ChangeState(b);
    EXPECT_EQ(journal, (Journal{"enter A", "exit A", "enter B", "exit B", "enter B"}));
}

TEST(StateMachineTest, StatesWithoutActionsOnlyReplaceTheCurrentState) {
    StateMachine machine;
    auto bare = std::make_shared<State>();
    auto other = std::make_shared<State>("other");
    machine.ChangeState(bare);
    machine.Update();
    machine.ChangeState(other);
    machine.Update();
    EXPECT_EQ(machine.CurrentState(), other);
}

TEST(StateMachineTest, EnterSeesTheNewStateAndChangesFromActionsNest) {
    Journal journal;
    StateMachine machine;
    auto a = Journaled("A", journal);
    auto b = Journaled("B", journal);
    auto c = Journaled("C", journal);
    std::shared_ptr<State> currentDuringEnter;
    b->Enter = [&] {
        // The current state is replaced before Enter runs, so the nested change below leaves B,
        // not A.
        currentDuringEnter = machine.CurrentState();
        journal.push_back("enter B");
        machine.ChangeState(c);  // B hands over at once
    };
    machine.ChangeState(a);
    machine.ChangeState(b);
    EXPECT_EQ(currentDuringEnter, b);
    EXPECT_EQ(machine.CurrentState(), c);
    EXPECT_EQ(journal, (Journal{"enter A", "exit A", "enter B", "exit B", "enter C"}));

    // A change from inside Exit runs to the end first; the outer change then completes
    // without leaving the state the nested change entered.
    journal.clear();
    c->Exit = [&] {
        journal.push_back("exit C");
        // C is still current while its Exit runs, so without this reset the nested change would
        // call the same action again without end. The next line still uses the captures, so the
        // running closure has to survive the assignment.
        c->Exit = nullptr;  // the action replaces itself while it runs
        machine.ChangeState(a);
    };
    machine.ChangeState(b = Journaled("B2", journal));
    EXPECT_EQ(machine.CurrentState(), b);
    // There is no "exit A": the outer change had already done its leaving step with C when the
    // nested change entered A.
    EXPECT_EQ(journal, (Journal{"exit C", "enter A", "enter B2"}));
}

TEST(StateMachineTest, ExecuteMayReleaseTheStateItRunsIn) {
    Journal journal;
    StateMachine machine;
    auto next = Journaled("next", journal);
    {
        auto transient = std::make_shared<State>("transient");
        transient->Execute = [&machine, next, &journal] {
            machine.ChangeState(next);  // the machine drops its last reference to this state
            journal.push_back("after change");
        };
        // After the move and the end of this scope only the machine holds the state. The change
        // inside Execute would then destroy the running closure, captures included, unless Update
        // keeps it alive.
        machine.ChangeState(std::move(transient));
    }
    machine.Update();
    EXPECT_EQ(machine.CurrentState(), next);
    // The new state is entered at once but not executed in the same Update.
    EXPECT_EQ(journal, (Journal{"enter next", "after change"}));
}

TEST(StateMachineTest, FailingActionsStopTheStepWhereTheyAre) {
    Journal journal;
    StateMachine machine;
    auto a = Journaled("A", journal);
    auto b = Journaled("B", journal);
    machine.ChangeState(a);

    a->Exit = [] { throw std::runtime_error("exit failed"); };
    EXPECT_THROW(machine.ChangeState(b), std::runtime_error);
    EXPECT_EQ(machine.CurrentState(), a);  // still the old state

    // Removes the failing Exit so that the second attempt gets as far as B's Enter.
    a->Exit = nullptr;
    b->Enter = [] { throw std::runtime_error("enter failed"); };
    EXPECT_THROW(machine.ChangeState(b), std::runtime_error);
    EXPECT_EQ(machine.CurrentState(), b);  // already the new state
}

TEST(StateMachineTest, NullStateIsRefused) {
    StateMachine machine;
    auto a = std::make_shared<State>("A");
    // A state is set first, so the refusal can be shown to leave it current.
    machine.ChangeState(a);
    EXPECT_THROW(machine.ChangeState(nullptr), std::invalid_argument);
    EXPECT_EQ(machine.CurrentState(), a);
}

}  // namespace
}  // namespace Vantrel::FiniteStateMachine
