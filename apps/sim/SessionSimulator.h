#pragma once
// The session simulator: boots the kit on the engine runtime, plays a scripted session on a
// virtual clock and reports what happened.

#include <filesystem>
#include <ostream>
#include <string>

namespace Vantrel::Sim {

struct SessionOptions {
    std::filesystem::path dataDirectory;
    std::filesystem::path assetRoot;
    double frameSeconds = 1.0 / 60.0;
    double playSeconds = 3.0;  // before the pause, and again after the resume
    unsigned seed = 1;
    int stagesPerRun = 3;  // cleared in each run, after the saved progress
};

// Runs one session and writes its report; returns the process exit code.
int RunSession(const SessionOptions& options, std::ostream& report);

}  // namespace Vantrel::Sim
