// vantrel_sim: plays scenarios through the kit on a virtual clock and reports what happened
// (vantrel_sim --help).

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "apps/sim/Options.h"
#include "apps/sim/Population.h"
#include "apps/sim/Report.h"
#include "apps/sim/Scenario.h"

namespace {

using namespace Vantrel::Sim;

bool writeFile(const std::filesystem::path& file, const PopulationResult& result, bool html) {
    std::ofstream out(file, std::ios::binary);
    if (out) {
        if (html)
            WriteHtmlReport(result, out);
        else
            WriteJsonReport(result, out);
        out.close();
    }
    if (!out) {
        std::cerr << "vantrel_sim: cannot write " << file << "\n";
        return false;
    }
    return true;
}

int report(const PopulationResult& result, const CommandLine& c) {
    WriteTextReport(result, std::cout);
    std::cout.flush();
    bool written = true;
    if (c.jsonFile)
        written = writeFile(*c.jsonFile, result, false) && written;
    if (c.htmlFile)
        written = writeFile(*c.htmlFile, result, true) && written;
    const Verdict v = Judge(result);
    if (v.failures > 0) {
        for (const PlayerResult& p : result.results) {
            if (!p.failure.empty())
                std::cerr << "vantrel_sim: player " << p.index << " stopped: " << p.failure << "\n";
        }
        return 3;
    }
    if (!written)
        return 3;
    return v.violations > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine c;
    Scenario scenario;
    try {
        c = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                             VANTREL_SOURCE_ASSETS);
        if (c.help) {
            std::cout << UsageText(c.assetRoot);
            return 0;
        }
        if (!c.merge.empty())
            return report(MergeResults(c.merge), c);
        scenario = LoadScenario(ResolveScenario(c.scenario, c.assetRoot));
        if (c.sessionSeconds) {
            scenario.player.sessionSeconds.value = *c.sessionSeconds;
            for (KillScenario& kill : scenario.kills)
                kill.atSeconds.value = std::min(kill.atSeconds.value, *c.sessionSeconds / 2);
            try {
                ValidateScenario(scenario);
            } catch (const std::exception& e) {
                throw OptionError(std::string("with --seconds: ") + e.what());
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "vantrel_sim: " << e.what() << "\n";
        return 2;
    }

    RunOptions o;
    o.scenario = scenario;
    o.dataDirectory = c.dataDirectory;
    o.assetRoot = c.assetRoot;
    o.seed = c.seed;
    o.players = c.players;
    o.shard = c.shard;
    o.shards = c.shards;
    o.jobs = c.jobs > 0
                 ? c.jobs
                 : static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    o.useDevice = c.useDevice;
    o.showProgress = !c.quiet;
    try {
        std::filesystem::create_directories(o.dataDirectory);
        return report(RunPopulation(o), c);
    } catch (const Vantrel::Engine::JsonRecordError& e) {
        std::cerr << "vantrel_sim: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vantrel_sim: " << e.what() << "\n";
        return 3;
    }
}
