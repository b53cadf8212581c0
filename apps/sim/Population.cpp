#include "apps/sim/Population.h"

#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "apps/sim/Invariants.h"
#include "apps/sim/Launch.h"
#include "vantrel/core/AppConfig.h"

namespace Vantrel::Sim {

namespace {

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

std::string describeStatus(int status) {
    if (WIFSIGNALED(status))
        return fmt::format("was ended by signal {} ({})", WTERMSIG(status),
                           strsignal(WTERMSIG(status)));
    return fmt::format("exited with code {}", WEXITSTATUS(status));
}

// Runs `body` in a child process; the child writes one message ("R" or "K", then the JSON
// of a result) to the pipe. A "K" message asks the parent to kill the child with SIGKILL.
struct ChildOutcome {
    std::string message;
    int status = 0;
    bool killedByUs = false;
};

ChildOutcome runChild(const std::function<void(int fd)>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error(std::string("cannot start a process: ") + std::strerror(errno));
    if (pid == 0) {
        ::close(fds[0]);
        body(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildOutcome out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.message.append(buffer, static_cast<std::size_t>(n));
        if (!out.message.empty() && out.message.front() == 'K' && out.message.back() == '\n') {
            ::kill(pid, SIGKILL);
            out.killedByUs = true;
            break;
        }
    }
    ::close(fds[0]);
    while (::waitpid(pid, &out.status, 0) < 0 && errno == EINTR) {
    }
    return out;
}

LaunchResult playLaunchInChild(const Scenario& scenario, const LaunchPlan& plan) {
    // A launch that hangs (a deadlock in the kit) ends with SIGALRM rather than never: it
    // gets two minutes and a tenth of its virtual length in real time.
    const unsigned limit = 120 + static_cast<unsigned>(plan.seconds / 10);
    const ChildOutcome child = runChild([&](int fd) {
        ::alarm(limit);
        LaunchResult result = PlayLaunch(scenario, plan, [fd](const LaunchResult& partial) {
            writeAll(fd, "K" + Engine::ToJson(partial) + "\n");
            for (;;)
                ::pause();  // the parent's SIGKILL ends this
        });
        writeAll(fd, "R" + Engine::ToJson(result) + "\n");
        ::_exit(result.failure.empty() ? 0 : 1);
    });
    LaunchResult result;
    result.index = plan.index;
    result.day = plan.day;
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
        result.failure =
            "the launch process " + describeStatus(child.status) + " before it reported anything";
    }
    if (child.killedByUs) {
        if (!WIFSIGNALED(child.status) || WTERMSIG(child.status) != SIGKILL)
            result.failure =
                "the launch process was to be killed but " + describeStatus(child.status);
    } else if (result.failure.empty() &&
               (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0)) {
        result.failure = "the launch process " + describeStatus(child.status);
    }
    return result;
}

}  // namespace

std::pair<std::int32_t, std::int32_t> ShardRange(std::int32_t players, std::int32_t shard,
                                                 std::int32_t shards) {
    const auto at = [&](std::int64_t k) { return static_cast<std::int32_t>(k * players / shards); };
    return {at(shard - 1), at(shard)};
}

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
        LaunchPlan plan = PlanLaunch(scenario, i, seed);
        plan.dataDirectory = dataDirectory;
        plan.assetRoot = assetRoot;
        plan.useDevice = useDevice;
        LaunchResult launch = playLaunchInChild(scenario, plan);
        CheckLaunch(launch, scenario.expectErrors);
        const bool failed = !launch.failure.empty();
        if (failed)
            player.failure = fmt::format("launch {}: {}", launch.index, launch.failure);
        player.launches.push_back(std::move(launch));
        if (failed)
            break;
    }
    CheckPlayer(player);
    return player;
}

namespace {

class Progress {
public:
    explicit Progress(bool enabled) : enabled(enabled), started(clock::now()), last(started) {}
    void Say(const std::string& text) {
        if (!enabled)
            return;
        const auto now = clock::now();
        if (now - started < std::chrono::seconds(1) || now - last < std::chrono::milliseconds(500))
            return;
        last = now;
        std::cerr << fmt::format("vantrel_sim: {:.0f} s: {}\n",
                                 std::chrono::duration<double>(now - started).count(), text);
    }

private:
    using clock = std::chrono::steady_clock;
    bool enabled;
    clock::time_point started;
    clock::time_point last;
};

std::filesystem::path playerFolder(const RunOptions& o, std::int32_t index) {
    if (o.players == 1)
        return o.dataDirectory;
    return o.dataDirectory / fmt::format("player-{:05}", index);
}

}  // namespace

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
    Progress progress(o.showProgress);
    const std::filesystem::path assets =
        ScenarioAssets(o.scenario, o.assetRoot, o.dataDirectory / ".scenario-assets");

    if (o.players == 1 || o.jobs <= 1) {
        for (std::int32_t k = first; k < end; ++k) {
            population.results.push_back(PlayPlayer(
                o.scenario, k, o.seed + static_cast<std::uint64_t>(k), playerFolder(o, k), assets,
                o.useDevice, [&](std::int32_t launch) {
                    progress.Say(fmt::format("player {} of {}, launch {} of {}", k - first + 1,
                                             end - first, launch, o.scenario.LaunchCount()));
                }));
        }
        return population;
    }

    // Players in parallel: each in a process of its own, its result in a file of its folder.
    std::map<pid_t, std::int32_t> running;
    std::map<std::int32_t, PlayerResult> done;
    std::int32_t next = first;
    auto collect = [&](pid_t pid, int status) {
        const std::int32_t k = running.at(pid);
        running.erase(pid);
        const std::filesystem::path file = playerFolder(o, k) / "sim-player-result.json";
        PlayerResult result;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        try {
            result = Engine::FromJson<PlayerResult>(text.str());
        } catch (const std::exception&) {
            result.index = k;
            result.seed = o.seed + static_cast<std::uint64_t>(k);
            result.failure = "the player's process " + describeStatus(status) + " without a result";
        }
        std::filesystem::remove(file);
        done.emplace(k, std::move(result));
        progress.Say(fmt::format("{} of {} players played", done.size(), end - first));
    };
    while (next < end || !running.empty()) {
        while (next < end && static_cast<std::int32_t>(running.size()) < o.jobs) {
            const std::int32_t k = next++;
            std::cout.flush();
            std::cerr.flush();
            const pid_t pid = ::fork();
            if (pid < 0)
                throw std::runtime_error(std::string("cannot start a process: ") +
                                         std::strerror(errno));
            if (pid == 0) {
                const std::filesystem::path folder = playerFolder(o, k);
                PlayerResult result =
                    PlayPlayer(o.scenario, k, o.seed + static_cast<std::uint64_t>(k), folder,
                               assets, o.useDevice);
                std::ofstream out(folder / "sim-player-result.json");
                out << Engine::ToJson(result);
                out.close();
                ::_exit(out ? 0 : 1);
            }
            running.emplace(pid, k);
        }
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("waiting for the players: ") +
                                     std::strerror(errno));
        }
        if (running.count(pid))
            collect(pid, status);
    }
    for (auto& [k, result] : done)
        population.results.push_back(std::move(result));
    return population;
}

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
            part = Engine::FromJson<PopulationResult>(text.str());
        } catch (const Engine::JsonRecordError& e) {
            throw e.InFile(files[i].string());
        }
        if (i == 0) {
            merged.scenario = part.scenario;
            merged.description = part.description;
            merged.seed = part.seed;
            merged.players = part.players;
        } else if (part.scenario != merged.scenario || part.seed != merged.seed ||
                   part.players != merged.players) {
            throw std::runtime_error(fmt::format(
                "{} is scenario {} with seed {} and {} players, not {} with seed {} and {} "
                "players like {}",
                files[i].string(), part.scenario, part.seed, part.players, merged.scenario,
                merged.seed, merged.players, files[0].string()));
        }
        for (PlayerResult& p : part.results) {
            if (p.index < 0 || p.index >= merged.players)
                throw std::runtime_error(fmt::format("{}: player {} is not one of the {} players",
                                                     files[i].string(), p.index, merged.players));
            const std::int32_t index = p.index;
            if (!players.emplace(index, std::move(p)).second)
                throw std::runtime_error(fmt::format("{}: player {} is in more than one file",
                                                     files[i].string(), index));
        }
    }
    for (std::int32_t k = 0; k < merged.players; ++k) {
        if (!players.count(k))
            throw std::runtime_error(fmt::format("player {} is in none of the files", k));
    }
    for (auto& [k, p] : players)
        merged.results.push_back(std::move(p));
    return merged;
}

std::filesystem::path ScenarioAssets(const Scenario& scenario,
                                     const std::filesystem::path& assetRoot,
                                     const std::filesystem::path& workFolder) {
    if (scenario.appConfig.empty())
        return assetRoot;
    const std::filesystem::path config = scenario.file.parent_path() / scenario.appConfig;
    std::ifstream in(config, std::ios::binary);
    if (!in)
        throw Engine::JsonRecordError("appConfig", "cannot read " + config.string(),
                                      scenario.file.string());
    std::stringstream text;
    text << in.rdbuf();
    try {
        (void)Engine::NewFromJson<AppConfig>(text.str());
    } catch (const Engine::JsonRecordError& e) {
        throw e.InFile(config.string());
    }
    std::filesystem::remove_all(workFolder);
    std::filesystem::create_directories(workFolder);
    for (const auto& entry : std::filesystem::directory_iterator(assetRoot)) {
        if (entry.path().filename() != "AppConfig.json")
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                            workFolder / entry.path().filename());
    }
    std::ofstream(workFolder / "AppConfig.json", std::ios::binary) << text.str();
    return workFolder;
}

}  // namespace Vantrel::Sim
