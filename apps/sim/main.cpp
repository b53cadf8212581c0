// vantrel_sim: plays scenarios through the kit on a virtual clock and reports what happened
// (vantrel_sim --help).

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "apps/sim/Compare.h"
#include "apps/sim/Options.h"
#include "apps/sim/Population.h"
#include "apps/sim/ProgressBar.h"
#include "apps/sim/Report.h"
#include "apps/sim/Scenario.h"

namespace {

using namespace Vantrel::Sim;

// A failed open, write or final flush all end in the one check after the close, so the caller gets
// a single yes or no.
bool writeFile(const std::filesystem::path& file, const PopulationResult& result, bool html) {
    std::ofstream out(file, std::ios::binary);
    if (out) {
        if (html)
            WriteHtmlReport(result, out);
        else
            WriteJsonReport(result, out);
        // Closed explicitly because buffered data may only be written now; a full disk then shows
        // in the stream state checked below.
        out.close();
    }
    if (!out) {
        std::cerr << "vantrel_sim: cannot write " << file << "\n";
        return false;
    }
    return true;
}

// Returns 3 if a player stopped or a file could not be written, otherwise 1 for violations and 0
// for none. The files are written before the verdict, so they exist for failed runs too.
int report(const PopulationResult& result, const CommandLine& c) {
    WriteTextReport(result, std::cout);
    // Flushed so that the text report comes out ahead of the messages on standard error.
    std::cout.flush();
    bool written = true;
    // The call stands left of `&&` so that it runs even after an earlier failure; swapping the
    // operands would skip the second file once the first had failed.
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

// --seconds on a scenario: the sessions' length, the kills moved inside them.
void applySeconds(Scenario& scenario, const CommandLine& c) {
    if (!c.sessionSeconds)
        return;
    scenario.player.sessionSeconds.value = *c.sessionSeconds;
    // A kill is capped at half the session: with 60 seconds, one at 45 moves to 30 and one at 10
    // stays. Applying this twice changes nothing.
    for (KillScenario& kill : scenario.kills)
        kill.atSeconds.value = std::min(kill.atSeconds.value, *c.sessionSeconds / 2);
    // The shorter or longer session may break a rule the scenario met when loaded, so it is
    // checked again, and the error names the option that caused it.
    try {
        ValidateScenario(scenario);
    } catch (const std::exception& e) {
        throw OptionError(std::string("with --seconds: ") + e.what());
    }
}

bool writeComparison(const std::filesystem::path& file, const ComparisonResult& result, bool html) {
    std::ofstream out(file, std::ios::binary);
    if (out) {
        if (html)
            WriteComparisonHtml(result, out);
        else
            WriteComparisonJson(result, out);
        // Closed before the check for the same reason as in writeFile.
        out.close();
    }
    if (!out) {
        std::cerr << "vantrel_sim: cannot write " << file << "\n";
        return false;
    }
    return true;
}

// A comparison's report and exit code: as for one population, over every variant.
int reportComparison(const ComparisonResult& result, const CommandLine& c) {
    WriteComparisonText(result, std::cout);
    std::cout.flush();
    bool written = true;
    if (c.jsonFile)
        written = writeComparison(*c.jsonFile, result, false) && written;
    if (c.htmlFile)
        written = writeComparison(*c.htmlFile, result, true) && written;
    const ComparisonVerdict v = JudgeComparison(result);
    if (v.failures > 0) {
        // Every variant has its own list of players, so the label is needed to tell equal indices
        // apart.
        for (const VariantResult& variant : result.variants) {
            for (const PlayerResult& p : variant.population.results) {
                if (!p.failure.empty())
                    std::cerr << "vantrel_sim: " << variant.label << ": player " << p.index
                              << " stopped: " << p.failure << "\n";
            }
        }
        return 3;
    }
    if (!written)
        return 3;
    return v.violations > 0 ? 1 : 0;
}

}  // namespace

// Errors while reading the options and scenarios return 2; errors during the run return 3, except
// for the record error handled separately below.
int main(int argc, char** argv) {
    CommandLine c;
    Scenario scenario;
    std::vector<Variant> variants;
    try {
        c = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                             VANTREL_SOURCE_ASSETS);
        if (c.help) {
            std::cout << UsageText(c.assetRoot);
            return 0;
        }
        // Merging runs no players: it reports on earlier results and returns before a scenario is
        // loaded. An exception here counts as an input error and returns 2.
        if (!c.merge.empty())
            return report(MergeResults(c.merge), c);
        scenario = LoadScenario(ResolveScenario(c.scenario, c.assetRoot));
        // Set before the variants are derived from this scenario.
        scenario.everyFrame = c.everyFrame;
        applySeconds(scenario, c);
        // If both options are given, the comparison wins and the device variants are not built.
        if (!c.compare.empty()) {
            variants.push_back(LoadVariant("A", c.compare[0], scenario));
            variants.push_back(LoadVariant("B", c.compare[1], scenario));
        } else if (c.devices) {
            variants = DeviceVariants(scenario);
        }
        // Each variant carries a complete scenario, so the command line's overrides are applied to
        // every one of them.
        for (Variant& v : variants) {
            v.scenario.everyFrame = c.everyFrame;
            applySeconds(v.scenario, c);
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
    // Zero or a negative number means one job per hardware thread; hardware_concurrency may return
    // 0 when unknown, hence the minimum of 1.
    o.jobs = c.jobs > 0
                 ? c.jobs
                 : static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    o.useDevice = c.useDevice;
    o.showProgress = !c.quiet && ProgressBar::StandardErrorIsTerminal();
    try {
        // Existing directories are fine; a failure to create them throws and returns 3.
        std::filesystem::create_directories(o.dataDirectory);
        if (!variants.empty())
            return reportComparison(RunComparison(o, variants, c.devices ? "devices" : "compare"),
                                    c);
        return report(RunPopulation(o), c);
    } catch (const Vantrel::Engine::JsonRecordError& e) {
        // Returns 2 like the input errors above, so this handler must stay ahead of the general
        // one.
        std::cerr << "vantrel_sim: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vantrel_sim: " << e.what() << "\n";
        return 3;
    }
}
