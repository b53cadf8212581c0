#pragma once
/// @class Vantrel::FiniteStateMachine::State
/// State: a named state of a StateMachine with three optional actions, run on entering, on
/// every tick while current, and on leaving.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace Vantrel::FiniteStateMachine {

class State {
public:
    /// One of a state's actions; an empty one is skipped.
    using Action = std::function<void()>;

    State() = default;
    /// A state named `name`.
    explicit State(std::string name) : name(std::move(name)) {}
    virtual ~State() = default;

    /// No value for a state made without a name.
    const std::optional<std::string>& Name() const { return name; }

    /// "State Name: " followed by the name, if any.
    virtual std::string ToString() const;

    Action Enter;    ///< run when the machine enters the state
    Action Execute;  ///< run on every tick of the machine while the state is current
    Action Exit;     ///< run when the machine leaves the state

private:
    std::optional<std::string> name;
};

std::ostream& operator<<(std::ostream& out, const State& state);

}  // namespace Vantrel::FiniteStateMachine
