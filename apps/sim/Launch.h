#pragma once
// One launch of the app: a fresh Engine::Runtime over the player's data folder with the kit's
// start-up, the simulated device (when this build embeds a JVM) and a player who follows the
// scenario on the virtual clock. Runs in a process of its own: the kit's services are
// process-wide and live until the process ends.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "apps/sim/Results.h"
#include "apps/sim/Scenario.h"

namespace Vantrel::Sim {

struct LaunchPlan {
    std::int32_t index = 1;  // from 1
    std::int32_t day = 1;
    std::int64_t utcStartTicks = 0;
    double seconds = 600;          // the session's length
    std::optional<double> killAt;  // the process dies this far in
    std::uint64_t seed = 1;
    std::filesystem::path dataDirectory;
    std::filesystem::path assetRoot;
    bool useDevice = true;  // the simulated device when the JVM is there, else stub plugins
};

// Ticks of 2026-01-01T00:00:00Z, where every player's first day begins.
inline constexpr std::int64_t kFirstDayTicks = 639028224000000000LL;

// The plan of launch `index` (from 1) of the player seeded with `playerSeed`.
LaunchPlan PlanLaunch(const Scenario& scenario, std::int32_t index, std::uint64_t playerSeed);

// Plays the launch in this process and returns what it observed, invariants not yet checked.
// A launch the plan kills hands its result so far to `atKill`, which does not return (the
// parent kills the process). An error while playing ends the launch early with `failure` set.
LaunchResult PlayLaunch(const Scenario& scenario, const LaunchPlan& plan,
                        const std::function<void(const LaunchResult&)>& atKill);

}  // namespace Vantrel::Sim
