/*
 * Draws a one-line progress bar on a stream and redraws it in place as players finish. Add and
 * Note change the shared count or note under the mutex and hand over to draw, which skips the
 * write when the last one was too recent. Finish writes a last line without the note, ends it with
 * a newline and shuts off later drawing; the destructor calls it as well.
 */
#include "apps/sim/ProgressBar.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Vantrel::Sim {

namespace {

// Rounds to whole seconds first, so 59.6 gives 1:00 and 3725 gives 1:02:05; a negative time counts
// as 0.
std::string clockText(double seconds) {
    const auto s = static_cast<long long>(std::max(0.0, std::round(seconds)));
    if (s >= 3600)
        return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

}  // namespace

ProgressBar::ProgressBar(std::int64_t total, bool enabled, std::ostream* out)
    : total(total),
      enabled(enabled),
      out(out ? *out : std::cerr),
      started(Clock::now()),
      lastDrawn(started) {}

ProgressBar::~ProgressBar() {
    Finish();
}

std::string ProgressBar::Line(std::int64_t done, std::int64_t total, double elapsed,
                              const std::string& note) {
    constexpr int width = 40;
    const double share = total > 0 ? std::clamp(static_cast<double>(done) / total, 0.0, 1.0) : 1;
    const int filled = static_cast<int>(share * width);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(width - filled), '.');
    const double rate = elapsed > 0 ? done / elapsed : 0;
    // With 10 of 40 done after 20 s the rate is 0.5/s, so 30 / 0.5 = 60 s gives "1:00 left"; with
    // nothing done there is no rate to divide by.
    const std::string left = done >= total ? "done"
                             : rate > 0    ? clockText((total - done) / rate) + " left"
                                           : "-- left";
    std::string line = fmt::format("[{}] {}/{} players  {:.2f}/s  {} elapsed  {}", bar, done, total,
                                   rate, clockText(elapsed), left);
    if (!note.empty())
        line += "  " + note;
    return line;
}

bool ProgressBar::StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

std::int64_t ProgressBar::Done() const {
    std::lock_guard lock(mutex);
    return done;
}

void ProgressBar::Add(std::int64_t players) {
    std::lock_guard lock(mutex);
    done += players;
    draw(done >= total);
}

void ProgressBar::Note(const std::string& text) {
    std::lock_guard lock(mutex);
    note = text;
    draw(false);
}

// The caller must hold the mutex. Add forces the draw that reaches the total, which the 250 ms
// limit could otherwise swallow.
void ProgressBar::draw(bool force) {
    if (!enabled || finished)
        return;
    const auto now = Clock::now();
    if (!force && now - lastDrawn < std::chrono::milliseconds(250))
        return;
    lastDrawn = now;
    drawn = true;
    // \r and erase to the end of the line: the bar is redrawn in place.
    out << "\r" << Line(done, total, std::chrono::duration<double>(now - started).count(), note)
        << "\x1b[K" << std::flush;
}

void ProgressBar::Finish() {
    std::lock_guard lock(mutex);
    if (finished)
        return;
    if (enabled && drawn) {
        out << "\r"
            << Line(done, total, std::chrono::duration<double>(Clock::now() - started).count(), "")
            << "\x1b[K\n"
            << std::flush;
    }
    finished = true;
}

}  // namespace Vantrel::Sim
