/*
 * Turns the simulator's arguments into a checked CommandLine and works out what some of its values
 * refer to. Parsing has two passes: CLI11 stores the words as typed in RawOptions, then
 * ParseCommandLine converts those that were given and applies the rules between options. One table
 * of declarations serves both parsing and the help text, so the two cannot drift apart. An
 * automatic shard is read from the scheduler's variables, and scenario names are looked up on disk
 * in a separate call. Bad input surfaces as an OptionError whose text is meant for the user.
 */
#include "apps/sim/Options.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "apps/sim/Scenario.h"

namespace Vantrel::Sim {

namespace {

// Reads the whole of `text` as a decimal T within [low, high]. std::from_chars skips no blanks and
// takes no plus sign, nor a minus sign for an unsigned T, so " 5", "+5" and a seed of "-1" are all
// refused as not being whole numbers.
template <class T>
T wholeNumber(const std::string& option, const std::string& text, T low, T high) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Checked before the range: from_chars moves `ptr` past all the digits even when the number is
    // too big. "99999999999" therefore reaches the range message for an int32, while
    // "99999999999x" stops here because `ptr` is short of the end.
    if (text.empty() || ec == std::errc::invalid_argument || ptr != end)
        throw OptionError(fmt::format("{} wants a whole number, not \"{}\"", option, text));
    // On overflow `value` keeps its initial zero, so the error code has to be tested as well as
    // the bounds; with low = 0 the zero would otherwise pass.
    if (ec == std::errc::result_out_of_range || value < low || value > high)
        throw OptionError(fmt::format("{} {} is out of range ({} to {})", option, text, low, high));
    return value;
}

// Accepts what strtod does, such as "90", "1.5" or "1e3", provided that it uses up the whole text.
// The result is finite, above 0 and at most Seconds::MaxSeconds.
double seconds(const std::string& option, const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // NaN is turned away here because every comparison with it is false, so the bounds below would
    // not catch it.
    if (text.empty() || end != text.c_str() + text.size() || std::isnan(v))
        throw OptionError(fmt::format("{} wants a number of seconds, not \"{}\"", option, text));
    // "inf" and an overflowing "1e999" parse as infinity and are reported as out of range rather
    // than as not a number.
    if (!std::isfinite(v) || v <= 0 || v > Seconds::MaxSeconds)
        throw OptionError(fmt::format("{} {} is out of range (more than 0, at most {})", option,
                                      text, Seconds::MaxSeconds));
    return v;
}

}  // namespace

namespace {

// The options as the command line spells them; checked and converted once parsed, so that the
// messages name the option and the value as users know them.
struct RawOptions {
    bool help = false;
    std::string scenario, data, assets, seed, seconds, players, jobs, shard, json, html;
    std::vector<std::string> merge;
    std::vector<std::string> compare;
    bool devices = false;
    bool noDevice = false;
    bool everyFrame = false;
    bool quiet = false;
};

constexpr const char* kDescription =
    "Plays a scenario through the kit on a virtual clock, launch after launch, checks the\n"
    "kit's invariants on every launch and reports what happened.";

// The options, declared once for parsing and for the help text.
std::unique_ptr<CLI::App> declareOptions(RawOptions& raw) {
    // The options keep references to the fields of `raw`, so `raw` has to outlive the returned app
    // and must not move before parsing is done.
    auto app = std::make_unique<CLI::App>(kDescription, "vantrel_sim");
    // Called without a name, this removes CLI11's built-in help flag, which would end parsing with
    // an exception. The -h,--help declared below is an ordinary flag that just sets raw.help.
    app->set_help_flag();
    app->allow_extras();  // reported below in the simulator's own words
    // A value option may be left without its value (reported as such) and given twice (the
    // last one counts).
    auto value = [&app](const char* name, std::string& into, const char* type, const char* text) {
        app->add_option(name, into, text)
            ->type_name(type)
            ->expected(0, 1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    value("--scenario", raw.scenario, "NAME|FILE", "the scenario to play (default first-day)");
    value("--data", raw.data, "DIR",
          "the app's data folder, kept across launches (default ./sim-data)");
    value("--assets", raw.assets, "DIR", "the data assets (default: the repository's assets/)");
    value("--seed", raw.seed, "N", "the random seed; player k plays with N + k (default 1)");
    value("--seconds", raw.seconds, "S", "each session's length, instead of the scenario's");
    value("--players", raw.players, "N", "plays N players, in parallel child processes");
    value("--jobs", raw.jobs, "N", "players played at the same time (default: one per processor)");
    value("--shard", raw.shard, "K/M|auto",
          "plays only the K-th of M slices of the players; auto: the slice of this task of a "
          "Slurm job array or a Kubernetes indexed job");
    // The limits 0 and -1 let the list have any length, even none, so that ParseCommandLine can
    // report an empty one in its own words.
    app->add_option("--merge", raw.merge,
                    "combines the --json results of shards instead of playing")
        ->type_name("FILE")
        ->expected(0, -1);
    // Open-ended like --merge; the rule of exactly two files is applied in ParseCommandLine, whose
    // message can then say how many came.
    app->add_option("--compare", raw.compare,
                    "plays the same players under two variants (each an AppConfig or a scenario "
                    "file) and compares them metric by metric")
        ->type_name("A B")
        ->expected(0, -1);
    app->add_flag("--devices", raw.devices,
                  "plays every player on every device of the scenario's device list");
    value("--json", raw.json, "FILE", "writes the results as JSON (what --merge reads)");
    value("--html", raw.html, "FILE", "writes a self-contained page with timelines and histograms");
    app->add_flag("--no-device", raw.noDevice,
                  "no simulated device: the kit takes its stub plugins");
    app->add_flag("--every-frame", raw.everyFrame,
                  "plays every frame (slower; the same report as the default, which lets frames "
                  "in which nothing is due pass in one step)");
    app->add_flag("--quiet", raw.quiet, "no progress lines on standard error");
    app->add_flag("-h,--help", raw.help, "this text");
    return app;
}

}  // namespace

// Tries Slurm's variables first and Kubernetes' second, brings the task to an index from 0, checks
// it against the number of shards and returns it counted from 1. Taking `environment` as a
// function lets a caller supply variables without touching the process's own.
std::pair<std::int32_t, std::int32_t> ShardFromEnvironment(
    const std::string& value,
    const std::function<std::optional<std::string>(const char*)>& environment) {
    // "auto" or "auto/M"
    std::optional<std::int32_t> count;
    // `count` stays empty for plain "auto" and holds M for "auto/M"; substr(5) drops "auto/", so
    // "auto/8" leaves "8". Something like "automatic" fails the prefix test.
    if (value != "auto") {
        if (value.rfind("auto/", 0) != 0)
            throw OptionError(fmt::format("--shard wants K/M, auto or auto/M, not \"{}\"", value));
        count = wholeNumber<std::int32_t>("--shard auto/M", value.substr(5), 1, 1000000);
    }
    // An unset variable is an empty optional, whereas one that is set but malformed throws with
    // the variable's name. The limit is wider than the one for shards because an array's ids may
    // start at a high number.
    auto number = [&](const char* name) -> std::optional<std::int64_t> {
        const std::optional<std::string> text = environment(name);
        if (!text)
            return std::nullopt;
        return wholeNumber<std::int64_t>(fmt::format("--shard auto: {}", name), *text, 0,
                                         100000000);
    };
    std::int64_t index = 0;  // from 0
    std::int64_t shards = 0;
    if (const auto id = number("SLURM_ARRAY_TASK_ID")) {
        // A Slurm job array: the task's id counted from the array's first (--array=1-4 or 0-3).
        const std::int64_t min = number("SLURM_ARRAY_TASK_MIN").value_or(0);
        const auto total = number("SLURM_ARRAY_TASK_COUNT");
        if (!total && !count)
            throw OptionError(
                "--shard auto: SLURM_ARRAY_TASK_COUNT is not set (give --shard auto/M)");
        // Without this check the subtraction below would give a negative index, which the final
        // range check does not look for.
        if (*id < min)
            throw OptionError(fmt::format(
                "--shard auto: SLURM_ARRAY_TASK_ID {} is below SLURM_ARRAY_TASK_MIN {}", *id, min));
        // With "auto/4" and an array of tasks 5 to 8, task 7 has MIN 5 and COUNT 4: the index is 2
        // and the result {3, 4}.
        index = *id - min;
        shards = total.value_or(*count);
    } else if (const auto k8s = number("JOB_COMPLETION_INDEX")) {
        // A Kubernetes indexed job: the index from 0; the count is the job's completions, which
        // the pod does not see unless it is given (--shard auto/M, or VANTREL_SHARD_COUNT).
        const auto total = number("VANTREL_SHARD_COUNT");
        if (!count && !total)
            throw OptionError(
                "--shard auto: JOB_COMPLETION_INDEX is set, but not the count of shards (give "
                "--shard auto/M, M the job's completions, or set VANTREL_SHARD_COUNT)");
        index = *k8s;
        shards = count.value_or(*total);
    } else {
        throw OptionError(
            "--shard auto: neither SLURM_ARRAY_TASK_ID (a Slurm job array) nor "
            "JOB_COMPLETION_INDEX (a Kubernetes indexed job) is set");
    }
    // An M given by hand must agree with the scheduler: "auto/4" in an array of 8 tasks would
    // otherwise leave tasks whose players nobody plays or plays twice.
    if (count && *count != shards)
        throw OptionError(
            fmt::format("--shard auto/{}: the scheduler's array has {} tasks", *count, shards));
    // The upper bound also guarantees that both casts below fit an int32.
    if (shards < 1 || shards > 1000000 || index >= shards)
        throw OptionError(
            fmt::format("--shard auto: task {} (from 0) of {} is not a shard", index, shards));
    return {static_cast<std::int32_t>(index + 1), static_cast<std::int32_t>(shards)};
}

// Converts only the options that were given, so the others keep CommandLine's defaults. Checks
// between options come after the conversions because they look at the finished values.
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::filesystem::path& defaultAssets) {
    RawOptions raw;
    const std::unique_ptr<CLI::App> app = declareOptions(raw);
    try {
        // CLI11's vector overload takes its arguments from the back, so the first one has to be
        // last.
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
        app->parse(reversed);
    } catch (const CLI::ParseError& e) {
        throw OptionError(e.what());
    }
    // Words that CLI11 could not place were let through by allow_extras; the first of them is
    // named here.
    if (!app->remaining().empty())
        throw OptionError(
            fmt::format("unknown option \"{}\" (--help lists them)", app->remaining().front()));

    // Tells an option that was left out from one that was given with no value, which the empty
    // string in `raw` alone cannot do.
    auto given = [&app](const char* name) { return app->count(name) > 0; };
    // The value of a value option that was given; a missing one (or the next option taken for
    // it) is an error.
    auto valueOf = [](const char* name, const std::string& text) -> const std::string& {
        // A value cannot begin with two dashes, so "--json --quiet" is a missing value and not a
        // file name. A file that is really called "--x" can be given as "./--x".
        if (text.empty() || text.rfind("--", 0) == 0)
            throw OptionError(std::string(name) + " needs a value");
        return text;
    };
    CommandLine c;
    c.assetRoot = defaultAssets;
    // Merely passed on: the other options are still converted and checked when help is asked for.
    c.help = raw.help;
    if (given("--scenario"))
        c.scenario = valueOf("--scenario", raw.scenario);
    if (given("--data"))
        c.dataDirectory = valueOf("--data", raw.data);
    if (given("--assets"))
        c.assetRoot = valueOf("--assets", raw.assets);
    // Player k plays with seed + k. Stopping at half the range of uint64 leaves room for that sum,
    // as k stays below 1000000.
    if (given("--seed"))
        c.seed =
            wholeNumber<std::uint64_t>("--seed", valueOf("--seed", raw.seed), 0, UINT64_MAX / 2);
    if (given("--seconds"))
        c.sessionSeconds = seconds("--seconds", valueOf("--seconds", raw.seconds));
    if (given("--players"))
        c.players =
            wholeNumber<std::int32_t>("--players", valueOf("--players", raw.players), 1, 1000000);
    if (given("--jobs"))
        c.jobs = wholeNumber<std::int32_t>("--jobs", valueOf("--jobs", raw.jobs), 1, 1024);
    // Anything that starts with "auto" goes this way; ShardFromEnvironment refuses the forms it
    // does not know.
    if (given("--shard") && valueOf("--shard", raw.shard).rfind("auto", 0) == 0) {
        // getenv returns null for an unset variable, which becomes an empty optional; a set one is
        // copied into a string at once.
        const auto [shard, shards] = ShardFromEnvironment(raw.shard, [](const char* name) {
            const char* v = std::getenv(name);
            return v ? std::optional<std::string>(v) : std::nullopt;
        });
        c.shard = shard;
        c.shards = shards;
    } else if (given("--shard")) {
        const std::string& text = valueOf("--shard", raw.shard);
        // Splits at the first slash, so "2/4" gives K = 2 and M = 4, while "1/2/3" leaves "2/3"
        // for M and is refused as no whole number.
        const std::size_t slash = text.find('/');
        if (slash == std::string::npos)
            throw OptionError(fmt::format("--shard wants K/M, not \"{}\"", text));
        // M is read before K because it is K's upper limit: "5/4" is reported as out of range (1
        // to 4).
        c.shards = wholeNumber<std::int32_t>("--shard M", text.substr(slash + 1), 1, 1000000);
        c.shard = wholeNumber<std::int32_t>("--shard K", text.substr(0, slash), 1, c.shards);
    }
    if (given("--merge")) {
        // Empty names are dropped, so a --merge that brings nothing else ends in the error below.
        for (const std::string& file : raw.merge) {
            if (!file.empty())
                c.merge.emplace_back(file);
        }
        if (c.merge.empty())
            throw OptionError("--merge needs at least one JSON result file");
    }
    if (given("--compare")) {
        for (const std::string& file : raw.compare)
            c.compare.emplace_back(file);
        if (c.compare.size() != 2)
            throw OptionError(fmt::format("--compare wants two variant files, A and B, not {}",
                                          c.compare.size()));
    }
    c.devices = raw.devices;
    {
        // Counts how many of the three modes are on; none means an ordinary run.
        const int modes =
            (c.merge.empty() ? 0 : 1) + (c.compare.empty() ? 0 : 1) + (c.devices ? 1 : 0);
        if (modes > 1)
            throw OptionError("--merge, --compare and --devices do not go together");
        // A shard of 1/1 is the whole population and therefore allowed.
        if ((c.devices || !c.compare.empty()) && c.shards > 1)
            throw OptionError("--shard slices a population; --compare and --devices play it whole");
    }
    if (given("--json"))
        c.jsonFile = valueOf("--json", raw.json);
    if (given("--html"))
        c.htmlFile = valueOf("--html", raw.html);
    c.useDevice = !raw.noDevice;
    c.everyFrame = raw.everyFrame;
    c.quiet = raw.quiet;
    // More shards than players would leave slices with nobody in them: ShardRange gives shard 1 of
    // 4 with 3 players the range [0, 0). A merge plays nobody, so it is exempt.
    if (c.shards > c.players && c.merge.empty())
        throw OptionError(
            fmt::format("--shard {}/{}: there are only {} players", c.shard, c.shards, c.players));
    return c;
}

// A slash or a .json ending marks a file, taken as it stands; other values are names. "first-day"
// becomes <assets>/scenarios/first-day.json, while "mine.json" is looked for in the working
// directory.
std::filesystem::path ResolveScenario(const std::string& nameOrFile,
                                      const std::filesystem::path& assetRoot) {
    const bool isFile = nameOrFile.find('/') != std::string::npos ||
                        std::filesystem::path(nameOrFile).extension() == ".json";
    const std::filesystem::path file = isFile ? std::filesystem::path(nameOrFile)
                                              : assetRoot / "scenarios" / (nameOrFile + ".json");
    // With an error code, a path that cannot be examined counts as no file and ends in the message
    // below instead of a filesystem exception.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec))
        return file;
    std::string names;
    for (const auto& f : ScenarioFiles(assetRoot / "scenarios"))
        names += (names.empty() ? "" : ", ") + f.stem().string();
    throw OptionError(fmt::format("no scenario \"{}\" ({} is not a file; the scenarios are: {})",
                                  nameOrFile, file.string(), names.empty() ? "none" : names));
}

// Builds the help from the same declarations that parsing uses, then adds the exit codes and the
// scenarios found under `assetRoot`.
std::string UsageText(const std::filesystem::path& assetRoot) {
    std::string footer =
        "exit codes: 0 all invariants held; 1 an invariant was broken; 2 bad options or a bad\n"
        "scenario file; 3 a launch stopped with an error (the report so far is written).\n"
        "\n"
        "scenarios (" +
        (assetRoot / "scenarios").string() + "):\n";
    for (const auto& file : ScenarioFiles(assetRoot / "scenarios")) {
        std::string description;
        // A scenario that does not load is listed with its reason, so that one broken file does
        // not cost the user the help text.
        try {
            description = LoadScenario(file).description;
        } catch (const std::exception& e) {
            description = std::string("(cannot be read: ") + e.what() + ")";
        }
        const std::string name = file.stem().string();
        // Names are padded to 20 columns. The default is read from a fresh CommandLine, so the
        // mark follows when that default changes.
        footer += fmt::format("  {:<20} {}{}\n", name, description,
                              name == CommandLine().scenario ? " (the default)" : "");
    }
    // Needed as a target because the declarations bind to it; nothing is parsed into it.
    RawOptions unused;
    const std::unique_ptr<CLI::App> app = declareOptions(unused);
    app->footer(footer);
    return app->help();
}

}  // namespace Vantrel::Sim
