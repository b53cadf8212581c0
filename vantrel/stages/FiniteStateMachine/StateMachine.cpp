#include "vantrel/stages/FiniteStateMachine/StateMachine.h"

#include <stdexcept>
#include <utility>

namespace Vantrel::FiniteStateMachine {

namespace {

// An action may replace itself, or a nested change may release the state that holds it, while
// it runs: the state is kept alive and the action is called through a copy.
void run(const std::shared_ptr<State>& state, State::Action State::*action) {
    if (!state || !((*state).*action))
        return;
    const std::shared_ptr<State> keepAlive = state;
    const State::Action call = (*keepAlive).*action;
    call();
}

}  // namespace

void StateMachine::ChangeState(std::shared_ptr<State> state) {
    if (!state)
        throw std::invalid_argument("StateMachine::ChangeState: the state is null");
    run(currentState, &State::Exit);
    currentState = state;
    run(state, &State::Enter);
}

void StateMachine::Update() {
    run(currentState, &State::Execute);
}

}  // namespace Vantrel::FiniteStateMachine
