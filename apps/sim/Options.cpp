#include "apps/sim/Options.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "apps/sim/Scenario.h"

namespace Vantrel::Sim {

namespace {

template <class T>
T wholeNumber(const std::string& option, const std::string& text, T low, T high) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec == std::errc::invalid_argument || ptr != end)
        throw OptionError(fmt::format("{} wants a whole number, not \"{}\"", option, text));
    if (ec == std::errc::result_out_of_range || value < low || value > high)
        throw OptionError(fmt::format("{} {} is out of range ({} to {})", option, text, low, high));
    return value;
}

double seconds(const std::string& option, const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || std::isnan(v))
        throw OptionError(fmt::format("{} wants a number of seconds, not \"{}\"", option, text));
    if (!std::isfinite(v) || v <= 0 || v > Seconds::MaxSeconds)
        throw OptionError(fmt::format("{} {} is out of range (more than 0, at most {})", option,
                                      text, Seconds::MaxSeconds));
    return v;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::filesystem::path& defaultAssets) {
    CommandLine c;
    c.assetRoot = defaultAssets;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                throw OptionError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            c.help = true;
        } else if (arg == "--scenario") {
            c.scenario = value();
        } else if (arg == "--data") {
            c.dataDirectory = value();
            if (c.dataDirectory.empty())
                throw OptionError("--data needs a folder");
        } else if (arg == "--assets") {
            c.assetRoot = value();
        } else if (arg == "--seed") {
            c.seed = wholeNumber<std::uint64_t>(arg, value(), 0, UINT64_MAX / 2);
        } else if (arg == "--seconds") {
            c.sessionSeconds = seconds(arg, value());
        } else if (arg == "--players") {
            c.players = wholeNumber<std::int32_t>(arg, value(), 1, 1000000);
        } else if (arg == "--jobs") {
            c.jobs = wholeNumber<std::int32_t>(arg, value(), 1, 1024);
        } else if (arg == "--shard") {
            const std::string& text = value();
            const std::size_t slash = text.find('/');
            if (slash == std::string::npos)
                throw OptionError(fmt::format("--shard wants K/M, not \"{}\"", text));
            c.shards = wholeNumber<std::int32_t>("--shard M", text.substr(slash + 1), 1, 1000000);
            c.shard = wholeNumber<std::int32_t>("--shard K", text.substr(0, slash), 1, c.shards);
        } else if (arg == "--merge") {
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                c.merge.emplace_back(args[++i]);
            if (c.merge.empty())
                throw OptionError("--merge needs at least one JSON result file");
        } else if (arg == "--json") {
            c.jsonFile = value();
        } else if (arg == "--html") {
            c.htmlFile = value();
        } else if (arg == "--no-device") {
            c.useDevice = false;
        } else if (arg == "--every-frame") {
            c.everyFrame = true;
        } else if (arg == "--quiet") {
            c.quiet = true;
        } else {
            throw OptionError(fmt::format("unknown option \"{}\" (--help lists them)", arg));
        }
    }
    if (c.shards > c.players && c.merge.empty())
        throw OptionError(
            fmt::format("--shard {}/{}: there are only {} players", c.shard, c.shards, c.players));
    return c;
}

std::filesystem::path ResolveScenario(const std::string& nameOrFile,
                                      const std::filesystem::path& assetRoot) {
    const bool isFile = nameOrFile.find('/') != std::string::npos ||
                        std::filesystem::path(nameOrFile).extension() == ".json";
    const std::filesystem::path file = isFile ? std::filesystem::path(nameOrFile)
                                              : assetRoot / "scenarios" / (nameOrFile + ".json");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec))
        return file;
    std::string names;
    for (const auto& f : ScenarioFiles(assetRoot / "scenarios"))
        names += (names.empty() ? "" : ", ") + f.stem().string();
    throw OptionError(fmt::format("no scenario \"{}\" ({} is not a file; the scenarios are: {})",
                                  nameOrFile, file.string(), names.empty() ? "none" : names));
}

std::string UsageText(const std::filesystem::path& assetRoot) {
    std::string text =
        "usage: vantrel_sim [options]\n"
        "Plays a scenario through the kit on a virtual clock, launch after launch, checks the\n"
        "kit's invariants on every launch and reports what happened.\n"
        "\n"
        "options:\n"
        "  --scenario NAME|FILE  the scenario to play (default first-day)\n"
        "  --data DIR            the app's data folder; what it holds carries over (default\n"
        "                        ./sim-data; with several players one folder each below it)\n"
        "  --assets DIR          the data assets (default: the repository's assets/)\n"
        "  --seed N              the random seed; player k plays with N + k (default 1)\n"
        "  --seconds S           each session's length, instead of the scenario's\n"
        "  --players N           plays N players, in parallel child processes\n"
        "  --jobs N              players played at the same time (default: one per processor)\n"
        "  --shard K/M           plays only the K-th of M slices of the players\n"
        "  --merge FILE...       combines the --json results of shards instead of playing\n"
        "  --json FILE           writes the results as JSON (what --merge reads)\n"
        "  --html FILE           writes a self-contained page with timelines and histograms\n"
        "  --no-device           no simulated device: the kit takes its stub plugins\n"
        "  --every-frame         plays every frame (slower; the same report as the default,\n"
        "                        which lets frames in which nothing is due pass in one step)\n"
        "  --quiet               no progress lines on standard error\n"
        "  --help                this text\n"
        "\n"
        "exit codes: 0 all invariants held; 1 an invariant was broken; 2 bad options or a bad\n"
        "scenario file; 3 a launch stopped with an error (the report so far is written).\n"
        "\n"
        "scenarios (" +
        (assetRoot / "scenarios").string() + "):\n";
    for (const auto& file : ScenarioFiles(assetRoot / "scenarios")) {
        std::string description;
        try {
            description = LoadScenario(file).description;
        } catch (const std::exception& e) {
            description = std::string("(cannot be read: ") + e.what() + ")";
        }
        const std::string name = file.stem().string();
        text += fmt::format("  {:<20} {}{}\n", name, description,
                            name == CommandLine().scenario ? " (the default)" : "");
    }
    return text;
}

}  // namespace Vantrel::Sim
