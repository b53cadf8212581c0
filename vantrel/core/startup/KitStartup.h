#pragma once
/// @file
/// The kit's start-up: the entries for the runtime's "before the first scene" hook list, and
/// the start a game calls to learn which services could not start.

#include <string>
#include <vector>

#include "vantrel/core/ServiceFailures.h"
#include "vantrel/engine/Runtime.h"

namespace Vantrel {

/// ApplicationInitializer.Initialize and the consent manager's Initialize, in the order the
/// host wants them (the two do not rely on each other). A kit entry that fails reports the
/// failure (ServiceFailures) instead of throwing into the runtime.
std::vector<Engine::StartupHook> KitStartupHooks();

/// What the kit's start found: the services that could not start, each with its reason.
struct [[nodiscard]] KitStartResult {
    std::vector<ServiceFailure> failures;  ///< In the order they were reported.

    /// Whether every service started.
    bool Ok() const { return failures.empty(); }
    /// Ok().
    explicit operator bool() const { return Ok(); }
    /// "all services started", or one line per failure.
    std::string ToString() const;
};

/// Runs the runtime's start-up hooks (Runtime::Start; nothing more when they have run) and
/// returns every service failure reported so far. Each failure was logged at error level when
/// it happened. A service that starts later (the ad manager waits for the consent decision)
/// reports later failures to ServiceFailures::All(); with a decision already saved, or consent
/// not asked, the ad manager has started by the time this returns. A runtime made without
/// KitStartupHooks() is reported too: nothing of the kit would start.
[[nodiscard]] KitStartResult StartKit(Engine::Runtime& runtime);

}  // namespace Vantrel
