#pragma once
/// @file
/// The kit's start-up entries, for the runtime's "before the first scene" hook list.

#include <vector>

#include "vantrel/engine/Runtime.h"

namespace Vantrel {

/// ApplicationInitializer.Initialize and the consent manager's Initialize, in the order the
/// host wants them (the two do not rely on each other).
std::vector<Engine::StartupHook> KitStartupHooks();

}  // namespace Vantrel
