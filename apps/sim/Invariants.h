#pragma once
// The kit's promises the simulator checks on every launch, over what it observed. Each broken
// one adds a line to the launch's (or the player's) violations.

#include <string>
#include <vector>

#include "apps/sim/Results.h"

namespace Vantrel::Sim {

// At most this many queued analytics calls reach the modules at the decision.
inline constexpr int MaxQueuedAnalyticsCalls = 100;

// The checks of one launch: the interstitial interval, nothing loaded or delivered before the
// consent decision, the newest queued analytics calls only, every ad request answered once
// (at most once when the process was killed), progress that only moves forward within the
// launch, and no error-level log line the scenario does not expect.
void CheckLaunch(LaunchResult& launch, const std::vector<std::string>& expectedErrors);

// The checks across launches: each launch starts from the progress the one before saved.
void CheckPlayer(PlayerResult& player);

// Every violation of a player, each with the launch it belongs to.
std::vector<std::string> AllViolations(const PlayerResult& player);

}  // namespace Vantrel::Sim
