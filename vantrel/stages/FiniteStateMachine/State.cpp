/*
 * Builds a state's text; streaming goes through the virtual ToString, so an override is printed
 * too.
 */
#include "vantrel/stages/FiniteStateMachine/State.h"

namespace Vantrel::FiniteStateMachine {

std::string State::ToString() const {
    return "State Name: " + name.value_or(std::string());
}

std::ostream& operator<<(std::ostream& out, const State& state) {
    return out << state.ToString();
}

}  // namespace Vantrel::FiniteStateMachine
