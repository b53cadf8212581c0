/*
 * Plays a run's players, with each launch in a child process, and gathers what happened into one
 * report. RunPopulation picks its slice of the players, prepares the assets, digests the inputs
 * and plays the slice in order or side by side; both ways lead to PlayPlayer. Results travel as
 * JSON, a launch's through a pipe and a player process's through a file in the player's folder. A
 * child that fails becomes a `failure` text in its result, so the other players still count.
 * MergeResults joins the reports of several slices and uses the digest to tell whether they belong
 * together.
 */
#include "apps/sim/Population.h"

#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "apps/sim/Invariants.h"
#include "apps/sim/Launch.h"
#include "apps/sim/ProgressBar.h"
#include "testing/child_pool/ChildPool.h"
#include "vantrel/core/AppConfig.h"
#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel::Sim {

namespace {

// Stands in for a player whose own result is not available: it has no launches, just the index,
// the seed and the reason.
PlayerResult failedPlayer(std::int32_t index, std::uint64_t seed, std::string failure) {
    PlayerResult player;
    player.index = index;
    player.seed = seed;
    player.failure = std::move(failure);
    return player;
}

// One write to a pipe may take just part of the text, so this goes on from where the last one
// stopped. An interrupted write is repeated; on another error it gives up, and the reader sees a
// shorter message.
void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// Runs `body` in a child process; the child writes one message ("R" or "K", then the JSON
// of a result) to the pipe. A "K" message asks the parent to kill the child with SIGKILL.
struct ChildOutcome {
    std::string message;
    // The raw wait status, to be read with WIFEXITED, WIFSIGNALED and their kin, not an exit code.
    int status = 0;
    // Tells a SIGKILL that the plan asked for from one that came from elsewhere, which the status
    // alone cannot.
    bool killedByUs = false;
};

// The parent reads until the pipe ends or a complete "K" message has arrived, then waits for the
// child. Reading comes before waiting because a message larger than the pipe's buffer would block
// the child's write, and the two would wait for each other.
ChildOutcome runChild(const std::function<void(int fd)>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    pid_t pid = 0;
    try {
        pid = Testing::ForkChild([&] {
            ::close(fds[0]);
            // The body gets the write end alone; the read end belongs to the parent.
            body(fds[1]);
            return 0;
        });
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    ChildOutcome out;
    char buffer[65536];
    // The pipe reports its end once no process holds the write end any more. That is why the
    // parent closed its own copy above: with it open, this loop would never finish after an "R"
    // message.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.message.append(buffer, static_cast<std::size_t>(n));
        // A killed launch keeps its pipe open and sleeps, so no end of file will come. The letter
        // in front and the newline at the back tell the parent to act.
        if (!out.message.empty() && out.message.front() == 'K' && out.message.back() == '\n') {
            ::kill(pid, SIGKILL);
            out.killedByUs = true;
            break;
        }
    }
    ::close(fds[0]);
    // Also reaps the child, killed or not, so that no zombie is left behind.
    out.status = Testing::WaitChild(pid);
    return out;
}

// Plays one launch in a child and turns whatever comes back, a result, a broken message or
// silence, into a LaunchResult. The `failure` text stays empty if the launch ended as planned,
// which includes being killed on request.
LaunchResult playLaunchInChild(const Scenario& scenario, const LaunchPlan& plan) {
    // A launch that hangs (a deadlock in the kit) ends with SIGALRM rather than never: it
    // gets two minutes and a tenth of its virtual length in real time.
    const unsigned limit = 120 + static_cast<unsigned>(plan.seconds / 10);
    const ChildOutcome child = runChild([&](int fd) {
        ::alarm(limit);
        // The callback must not return, since the launch would then play on past its planned
        // death. It reports what there is so far and sleeps until the signal comes.
        LaunchResult result = PlayLaunch(scenario, plan, [fd](const LaunchResult& partial) {
            writeAll(fd, "K" + Engine::ToJson(partial) + "\n");
            for (;;)
                ::pause();  // the parent's SIGKILL ends this
        });
        // The child leaves through _exit, which runs neither exit handlers nor static destructors,
        // so the kit's process-wide services are not torn down. The code is 1 when the launch
        // reported a failure.
        writeAll(fd, "R" + Engine::ToJson(result) + "\n");
        ::_exit(result.failure.empty() ? 0 : 1);
    });
    LaunchResult result;
    // Set first so that a launch that left no readable result can still be told by its number and
    // day.
    result.index = plan.index;
    result.day = plan.day;
    // A message is a letter, the JSON and a newline, so two characters or fewer hold no result.
    // The substr cuts off the first and the last: "R{}" and its newline leave "{}".
    if (child.message.size() > 2) {
        try {
            result = Engine::FromJson<LaunchResult>(
                std::string_view(child.message).substr(1, child.message.size() - 2));
        } catch (const std::exception& e) {
            result.failure = std::string("the launch's result could not be read: ") + e.what();
        }
    } else if (WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGALRM) {
        result.failure = fmt::format("the launch did not finish within {} s of real time", limit);
    } else {
        result.failure = "the launch process " + Testing::DescribeExit(child.status) +
                         " before it reported anything";
    }
    // For a planned kill, dying by SIGKILL is the success; a child that ended in another way first
    // is a failure. Without a planned kill, a bad status counts only if the result names no
    // failure itself, because the launch's own text says more than "exit code 1" would.
    if (child.killedByUs) {
        if (!WIFSIGNALED(child.status) || WTERMSIG(child.status) != SIGKILL)
            result.failure =
                "the launch process was to be killed but " + Testing::DescribeExit(child.status);
    } else if (result.failure.empty() &&
               (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0)) {
        result.failure = "the launch process " + Testing::DescribeExit(child.status);
    }
    return result;
}

}  // namespace

// The players [first, end) of shard `shard`, counted from 1. Each border is k * players / shards
// rounded down, and a slice ends where the next begins, so there are no gaps or overlaps: 10
// players in 3 shards give [0, 3), [3, 6) and [6, 10).
std::pair<std::int32_t, std::int32_t> ShardRange(std::int32_t players, std::int32_t shard,
                                                 std::int32_t shards) {
    // k is 64 bits wide because the product can pass the range of int32: a million players times a
    // million shards is 10^12.
    const auto at = [&](std::int64_t k) { return static_cast<std::int32_t>(k * players / shards); };
    return {at(shard - 1), at(shard)};
}

// Plays the scenario's launches in order over one data folder, so each finds what the ones before
// it saved. A failure ends the player early, but the launches so far are still checked and
// returned. `onLaunch` may be empty; otherwise it is told each launch's number before it starts.
PlayerResult PlayPlayer(const Scenario& scenario, std::int32_t index, std::uint64_t seed,
                        const std::filesystem::path& dataDirectory,
                        const std::filesystem::path& assetRoot, bool useDevice,
                        const std::function<void(std::int32_t)>& onLaunch) {
    PlayerResult player;
    player.index = index;
    player.seed = seed;
    std::error_code ec;
    std::filesystem::create_directories(dataDirectory, ec);
    if (ec) {
        player.failure =
            "cannot make the data folder " + dataDirectory.string() + ": " + ec.message();
        return player;
    }
    for (std::int32_t i = 1; i <= scenario.LaunchCount(); ++i) {
        if (onLaunch)
            onLaunch(i);
        // The plan comes from the scenario, the number and the seed; the folders and the choice of
        // device are the caller's and are filled in afterwards.
        LaunchPlan plan = PlanLaunch(scenario, i, seed);
        plan.dataDirectory = dataDirectory;
        plan.assetRoot = assetRoot;
        plan.useDevice = useDevice;
        LaunchResult launch = playLaunchInChild(scenario, plan);
        CheckLaunch(launch, scenario.expectErrors);
        // Taken before the launch is moved into the list below.
        const bool failed = !launch.failure.empty();
        if (failed)
            player.failure = fmt::format("launch {}: {}", launch.index, launch.failure);
        player.launches.push_back(std::move(launch));
        // A further launch would start from the folder of a launch that did not finish as planned.
        if (failed)
            break;
    }
    // Runs after the loop because it gets the player with all the launches that were played.
    CheckPlayer(player);
    return player;
}

namespace {

// The run's players on a progress bar: the one the options give, or one of its own.
class Progress {
public:
    // `own` is declared before `bar` and is therefore built first, which the reference needs when
    // it binds to *own. A bar that comes with the options is borrowed and left alone at the end.
    Progress(const RunOptions& o, std::int64_t players)
        : own(o.progress ? nullptr : std::make_unique<ProgressBar>(players, o.showProgress)),
          bar(o.progress ? *o.progress : *own) {}
    void PlayerDone() { bar.Add(1); }
    void Say(const std::string& text) { bar.Note(text); }

private:
    std::unique_ptr<ProgressBar> own;
    ProgressBar& bar;
};

// A lone player uses the data folder itself; otherwise player 7 gets "player-00007". The test is
// on the size of the whole run, not of the slice, so a player has the same folder name in every
// shard.
std::filesystem::path playerFolder(const RunOptions& o, std::int32_t index) {
    if (o.players == 1)
        return o.dataDirectory;
    return o.dataDirectory / fmt::format("player-{:05}", index);
}

}  // namespace

namespace {

// 64-bit FNV-1a: enough to tell runs apart, not a defence against forged files.
class Digest {
public:
    Digest& Add(std::string_view bytes) {
        for (const char c : bytes) {
            // The cast keeps bytes from 0x80 up from being sign-extended where char is signed,
            // which would change the upper bits and make the digest depend on the platform.
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ULL;
        }
        return *this;
    }
    // A part with its length first, so that parts cannot run into each other.
    Digest& Part(std::string_view bytes) {
        // "ab" then "c" is hashed as "2:ab1:c" and "a" then "bc" as "1:a2:bc", so the two differ
        // although the joined text is the same.
        return Add(std::to_string(bytes.size())).Add(":").Add(bytes);
    }
    std::string Hex() const { return fmt::format("{:016x}", hash); }

private:
    std::uint64_t hash = 0xcbf29ce484222325ULL;
};

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests whether the file could be opened. An empty file sets the failure flag on `text` and
    // not on `in`, so it is returned as an empty string.
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

}  // namespace

// Covers what decides the outcome: the scenario, the seed, the number of players, the kind of
// device and the names and contents of the assets. The shard, the number of jobs and the data
// folder stay out, since the shards of one run differ in them and must still get the same digest.
std::string RunDigest(const RunOptions& o, const std::filesystem::path& assets) {
    Digest d;
    d.Part("vantrel_sim run 1").Part(Engine::ToJson(o.scenario));
    d.Part(std::to_string(o.seed)).Part(std::to_string(o.players));
    // Asking for the device in a build without an embedded JVM gives the same digest as asking for
    // the stub plugins.
    d.Part(o.useDevice && Engine::Java::HasEmbeddedVmSupport() ? "device" : "stub plugins");
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    namespace fs = std::filesystem;
    // Links to directories have to be followed because ScenarioAssets may hand over a folder made
    // of symlinks; without the option, the files behind them would not count.
    for (auto it = fs::recursive_directory_iterator(
             assets, fs::directory_options::follow_directory_symlink);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().lexically_relative(assets).generic_string();
        // The top-level scenarios folder is skipped: the scenario being played is already in the
        // digest, and editing another one must not change it. A deeper folder of that name is
        // included.
        if (it.depth() == 0 && name == "scenarios" && it->is_directory()) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            files.emplace_back(name, it->path());
    }
    // Directory iteration has no fixed order, so the files are sorted by relative name to give the
    // same digest on each machine.
    std::sort(files.begin(), files.end());
    for (const auto& [name, file] : files)
        d.Part(name).Part(readAll(file));
    return "fnv1a64:" + d.Hex();
}

// Reads the file that a player's process left, if the process ended with code 0, and removes it in
// any case. Problems are returned as a failed player with the expected index and seed, never
// thrown as a read or parse error.
PlayerResult ReadPlayerResult(const std::filesystem::path& file, int status, std::int32_t index,
                              std::uint64_t seed) {
    PlayerResult result;
    std::string problem;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem = "the player's process " + Testing::DescribeExit(status);
    } else {
        try {
            result = Engine::FromJson<PlayerResult>(readAll(file));
            // A file that parses but belongs to another player is refused too, as it would be
            // counted under the wrong index.
            if (result.index != index)
                problem = fmt::format("the player's result file {} is player {}'s", file.string(),
                                      result.index);
        } catch (const std::exception& e) {
            problem = "the player's process left no readable result: " + std::string(e.what());
        }
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (problem.empty())
        return result;
    return failedPlayer(index, seed, problem);
}

namespace {

// The players [first, end) one after another in this process (each launch still in a child).
std::vector<PlayerResult> playOneByOne(const RunOptions& o, std::int32_t first, std::int32_t end,
                                       const std::filesystem::path& assets, Progress& progress) {
    std::vector<PlayerResult> results;
    for (std::int32_t k = first; k < end; ++k) {
        // The seed depends on the player's index in the whole run, so the player is the same
        // however the run is sliced. The progress text counts within the slice: in [3, 6), player
        // 4 is "player 2 of 3".
        results.push_back(PlayPlayer(
            o.scenario, k, o.seed + static_cast<std::uint64_t>(k), playerFolder(o, k), assets,
            o.useDevice, [&](std::int32_t launch) {
                progress.Say(fmt::format("player {} of {}, launch {} of {}", k - first + 1,
                                         end - first, launch, o.scenario.LaunchCount()));
            }));
        progress.PlayerDone();
    }
    return results;
}

// The players [first, end) each in a process of its own, `o.jobs` at a time; a player's process
// leaves its result in a file of its folder.
std::vector<PlayerResult> playSideBySide(const RunOptions& o, std::int32_t first, std::int32_t end,
                                         const std::filesystem::path& assets, Progress& progress) {
    // Keyed by player index, because children finish in any order and the report lists the players
    // in ascending order.
    std::map<std::int32_t, PlayerResult> done;
    auto seedOf = [&o](std::int32_t k) { return o.seed + static_cast<std::uint64_t>(k); };
    Testing::RunInChildren(
        static_cast<std::size_t>(end - first), static_cast<unsigned>(o.jobs),
        [&](std::size_t task) -> std::optional<pid_t> {
            const std::int32_t k = first + static_cast<std::int32_t>(task);
            const std::filesystem::path folder = playerFolder(o, k);
            // A result an interrupted earlier run left here must not pass for this one's.
            std::error_code ec;
            // A missing file or folder is no error for remove, so a first run passes. If an old
            // file cannot be removed, the player is recorded as failed and no process is started.
            std::filesystem::remove(folder / kPlayerResultFile, ec);
            if (ec) {
                done.emplace(k, failedPlayer(k, seedOf(k),
                                             "cannot remove the result an earlier run left in " +
                                                 (folder / kPlayerResultFile).string() + ": " +
                                                 ec.message()));
                return std::nullopt;
            }
            return Testing::ForkChild([&] {
                PlayerResult result;
                // An exception becomes a result here in the child, so that its text reaches the
                // parent through the file like any other outcome.
                try {
                    result = PlayPlayer(o.scenario, k, seedOf(k), folder, assets, o.useDevice);
                } catch (const std::exception& e) {
                    result = failedPlayer(k, seedOf(k), e.what());
                }
                std::ofstream out(folder / kPlayerResultFile, std::ios::binary);
                out << Engine::ToJson(result);
                // Closed by hand so that an error in the last flush, a full disk for instance,
                // shows in `out` and so in the exit code that ReadPlayerResult checks.
                out.close();
                return out ? 0 : 1;
            });
        },
        [&](const Testing::FinishedChild& child) {
            const std::int32_t k = first + static_cast<std::int32_t>(child.task);
            done.emplace(k, ReadPlayerResult(playerFolder(o, k) / kPlayerResultFile, child.status,
                                             k, seedOf(k)));
            progress.PlayerDone();
        });
    std::vector<PlayerResult> results;
    for (auto& [k, result] : done)
        results.push_back(std::move(result));
    return results;
}

}  // namespace

// Plays the slice of players that the options name and returns its report. `players` holds the
// size of the whole population rather than of the slice, which MergeResults needs to tell whether
// anyone is absent.
PopulationResult RunPopulation(const RunOptions& o) {
    PopulationResult population;
    population.scenario = o.scenario.name;
    population.description = o.scenario.description;
    population.seed = o.seed;
    population.players = o.players;
    // Plain variables, not a structured binding: clang 14 cannot capture bindings in lambdas.
    const auto range = ShardRange(o.players, o.shard, o.shards);
    const std::int32_t first = range.first;
    const std::int32_t end = range.second;
    Progress progress(o, end - first);
    // Has to live until the last player is done, as its destructor removes the folder the launches
    // read from.
    const ScenarioAssets scenarioAssets(o.scenario, o.assetRoot, o.dataDirectory);
    // Digests the assets as the players see them, with the scenario's own AppConfig in place if it
    // has one.
    population.run = RunDigest(o, scenarioAssets.Root());
    population.results = o.players == 1 || o.jobs <= 1
                             ? playOneByOne(o, first, end, scenarioAssets.Root(), progress)
                             : playSideBySide(o, first, end, scenarioAssets.Root(), progress);
    return population;
}

namespace {

// A result file's counts, which only a hand edit (or a damaged file) makes negative: summed
// into the report they would hide what was played. JsonRecordError naming the member.
void checkCounts(const PopulationResult& part) {
    // MergeResults looks for the players 0 to players - 1, and with none to look for it would
    // accept a report without checking anything.
    if (part.players < 1) {
        throw Engine::JsonRecordError(
            "players",
            fmt::format("a population of {} players is none; a result holds at least one",
                        part.players));
    }
    auto count = [](const std::string& member, std::int64_t value) {
        if (value < 0)
            throw Engine::JsonRecordError(member,
                                          fmt::format("{} is not a count (0 or more)", value));
    };
    for (std::size_t p = 0; p < part.results.size(); ++p) {
        // The path is built up level by level, so a message can point at
        // "results[0].launches[2].ads[1].shown".
        const std::string player = fmt::format("results[{}]", p);
        const std::vector<LaunchResult>& launches = part.results[p].launches;
        for (std::size_t i = 0; i < launches.size(); ++i) {
            const LaunchResult& l = launches[i];
            const std::string at = fmt::format("{}.launches[{}].", player, i);
            count(at + "stagesCleared", l.stagesCleared);
            count(at + "stagesFailed", l.stagesFailed);
            count(at + "end.cleared", l.end.cleared);
            count(at + "observed.start.cleared", l.observed.start.cleared);
            for (std::size_t a = 0; a < l.ads.size(); ++a) {
                const AdCounts& ad = l.ads[a];
                const std::string in = fmt::format("{}ads[{}].", at, a);
                count(in + "requested", ad.requested);
                count(in + "shown", ad.shown);
                count(in + "failed", ad.failed);
                count(in + "rewarded", ad.rewarded);
                count(in + "loadFailures", ad.loadFailures);
            }
            for (std::size_t n = 0; n < l.analytics.size(); ++n)
                count(fmt::format("{}analytics[{}].count", at, n), l.analytics[n].count);
        }
    }
}

}  // namespace

// Joins the shards' reports into that of the whole population. The first file sets the reference;
// the others must match its scenario, seed, size and digest, and between them the files must hold
// each player exactly once. The first mismatch throws.
PopulationResult MergeResults(const std::vector<std::filesystem::path>& files) {
    PopulationResult merged;
    std::map<std::int32_t, PlayerResult> players;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(files[i], std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + files[i].string());
        std::stringstream text;
        text << in.rdbuf();
        PopulationResult part;
        try {
            // Counts are checked inside the same try, so a bad one is reported with the file's
            // name just like a parse error.
            part = Engine::FromJson<PopulationResult>(text.str());
            checkCounts(part);
        } catch (const Engine::JsonRecordError& e) {
            throw e.InFile(files[i].string());
        }
        if (part.run.empty())
            throw std::runtime_error(
                files[i].string() + " does not say which run it belongs to (it has no run digest)");
        if (i == 0) {
            merged.scenario = part.scenario;
            merged.description = part.description;
            merged.seed = part.seed;
            merged.players = part.players;
            merged.run = part.run;
        } else if (part.scenario != merged.scenario || part.seed != merged.seed ||
                   part.players != merged.players) {
            throw std::runtime_error(fmt::format(
                "{} is scenario {} with seed {} and {} players, not {} with seed {} and {} "
                "players like {}",
                files[i].string(), part.scenario, part.seed, part.players, merged.scenario,
                merged.seed, merged.players, files[0].string()));
        } else if (part.run != merged.run) {
            throw std::runtime_error(fmt::format(
                "{} is another run than {} (run {}, not {}): the scenario file, its assets or an "
                "option that changes the result (--seconds, --no-device, --assets) differ",
                files[i].string(), files[0].string(), part.run, merged.run));
        }
        for (PlayerResult& p : part.results) {
            if (p.index < 0 || p.index >= merged.players)
                throw std::runtime_error(fmt::format("{}: player {} is not one of the {} players",
                                                     files[i].string(), p.index, merged.players));
            // Copied first: the message below needs the index after `p` has been handed over to
            // the map.
            const std::int32_t index = p.index;
            if (!players.emplace(index, std::move(p)).second)
                throw std::runtime_error(fmt::format("{}: player {} is in more than one file",
                                                     files[i].string(), index));
        }
    }
    // Being in range and unique is not enough; a forgotten shard shows up here as its first
    // player.
    for (std::int32_t k = 0; k < merged.players; ++k) {
        if (!players.count(k))
            throw std::runtime_error(fmt::format("player {} is in none of the files", k));
    }
    // The map runs in index order, so the merged list does not depend on the order of the files.
    for (auto& [k, p] : players)
        merged.results.push_back(std::move(p));
    return merged;
}

// Gives the launches an asset root with the scenario's own AppConfig in it. Without one, the root
// is `assetRoot` itself and nothing is created. With one, a temporary folder is made of links to
// the assets plus the replaced file, so the real assets stay untouched and nothing large is
// copied.
ScenarioAssets::ScenarioAssets(const Scenario& scenario, const std::filesystem::path& assetRoot,
                               const std::filesystem::path& dataDirectory)
    : root(assetRoot) {
    if (scenario.appConfig.empty())
        return;
    // A relative appConfig is taken from the scenario file's folder, not from the working
    // directory; an absolute one replaces the folder altogether.
    const std::filesystem::path config = scenario.file.parent_path() / scenario.appConfig;
    std::ifstream in(config, std::ios::binary);
    if (!in)
        throw Engine::JsonRecordError("appConfig", "cannot read " + config.string(),
                                      scenario.file.string());
    std::stringstream text;
    text << in.rdbuf();
    // Parsed just for the check and then dropped. A bad config is reported here, before any folder
    // exists, rather than by each launch.
    try {
        (void)Engine::NewFromJson<AppConfig>(text.str());
    } catch (const Engine::JsonRecordError& e) {
        throw e.InFile(config.string());
    }
    std::filesystem::create_directories(dataDirectory);
    // mkdtemp writes the name it chose over the six X's, so it needs a string it can change. Runs
    // that share a data folder each get a folder of their own.
    std::string folder = (dataDirectory / ".scenario-assets-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        throw std::runtime_error("cannot make a folder in " + dataDirectory.string() + ": " +
                                 std::strerror(errno));
    own = folder;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(assetRoot)) {
            // Left out because its place is taken by the scenario's config below. The link targets
            // are made absolute, as a relative one would be resolved from the new folder.
            if (entry.path().filename() != "AppConfig.json")
                std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                                own / entry.path().filename());
        }
        std::ofstream out(own / "AppConfig.json", std::ios::binary);
        out << text.str();
        // Closing before the test brings a failed flush to light.
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + (own / "AppConfig.json").string());
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the half-built
        // folder is removed here.
        std::error_code ignored;
        std::filesystem::remove_all(own, ignored);
        throw;
    }
    // Switched over last, once the folder is complete.
    root = own;
}

// Removes the temporary folder if one was made. remove_all deletes symlinks without following
// them, so the assets they point to remain. Errors are ignored, since a destructor must not throw.
ScenarioAssets::~ScenarioAssets() {
    if (own.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(own, ignored);
}

}  // namespace Vantrel::Sim
