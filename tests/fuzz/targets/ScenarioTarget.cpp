// The simulator's scenario files: the input is the file. It is read as a scenario or refused
// with a JsonRecordError naming the file; a scenario read has at least one launch and no more
// than the most a scenario may have.

#include <fstream>
#include <string>

#include "apps/sim/Scenario.h"
#include "tests/fuzz/FuzzTargets.h"

namespace Vantrel::Fuzz {

void ScenarioFile(Input input) {
    constexpr std::string_view target = "scenario";
    const std::filesystem::path file = ScratchDirectory() / "scenario.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input.data()),
                  static_cast<std::streamsize>(input.size()));
    }
    try {
        const Sim::Scenario scenario = Sim::LoadScenario(file);
        VANTREL_FUZZ_CHECK(
            target, scenario.LaunchCount() >= 1 && scenario.LaunchCount() <= Sim::Count::MaxCount,
            "a scenario was read with " + std::to_string(scenario.LaunchCount()) + " launches");
    } catch (const Engine::JsonRecordError& error) {
        VANTREL_FUZZ_CHECK(target, error.File() == file.string(),
                           "the record error names \"" + error.File() + "\", not the file");
    }
}

}  // namespace Vantrel::Fuzz
