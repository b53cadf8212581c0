#pragma once
/// @file
/// The event that tells which remote variables arrived: anyone may subscribe and unsubscribe,
/// from any thread; only the owning class raises it.

#include <string>
#include <vector>

#include "vantrel/engine/base/Event.h"

namespace Vantrel {

/// The names of the variables that arrived, read-only for the handlers.
using VariableNames = std::vector<std::string>;

/// The variable-update event of class Owner.
template <class Owner>
using VariableUpdateEvent = Engine::OwnedEvent<Owner, const VariableNames&>;

}  // namespace Vantrel
