#pragma once
// A progress bar on standard error for long runs: players done of all, the rate and the time
// left, redrawn in place at most a few times a second. It draws only when enabled (standard
// error is a terminal and --quiet was not given); otherwise it writes nothing at all.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>

namespace Vantrel::Sim {

class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;

    ProgressBar(std::int64_t total, bool enabled, std::ostream* out = nullptr);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // `players` more done; `note` says what goes on now (a launch of a player played alone).
    void Add(std::int64_t players);
    void Note(const std::string& note);
    // Ends the bar's line (once); nothing when it drew nothing.
    void Finish();

    bool Enabled() const { return enabled; }
    std::int64_t Done() const;

    // The bar's text for `done` of `total` after `elapsed` seconds, 40 columns of bar.
    static std::string Line(std::int64_t done, std::int64_t total, double elapsed,
                            const std::string& note);
    // Whether standard error is a terminal.
    static bool StandardErrorIsTerminal();

private:
    void draw(bool force);

    const std::int64_t total;
    const bool enabled;
    std::ostream& out;
    mutable std::mutex mutex;
    std::int64_t done = 0;
    std::string note;
    Clock::time_point started;
    Clock::time_point lastDrawn;
    bool drawn = false;
    bool finished = false;
};

}  // namespace Vantrel::Sim
