#pragma once
/// @class Vantrel::FiniteStateMachine::StateMachine
/// StateMachine: holds the current State, switches states and ticks the current one. A plain
/// object: its owner calls Update once per frame, or whenever it wants a tick.

#include <memory>

#include "vantrel/stages/FiniteStateMachine/State.h"

namespace Vantrel::FiniteStateMachine {

class StateMachine {
public:
    /// nullptr until the first ChangeState.
    const std::shared_ptr<State>& CurrentState() const { return currentState; }

    /// Runs the current state's Exit, makes `state` current, then runs its Enter. Changing to
    /// the current state leaves and re-enters it; a change made from inside Enter or Exit
    /// nests inside this one. Throws std::invalid_argument for a null state.
    void ChangeState(std::shared_ptr<State> state);

    /// Runs the current state's Execute, if there is a current state and it has one.
    void Update();

private:
    std::shared_ptr<State> currentState;
};

}  // namespace Vantrel::FiniteStateMachine
