/*
 * Turns what was recorded about a player's launches into readable lines, one for each broken rule
 * found. CheckLaunch runs the per-launch checks over the observations and appends to that launch's
 * violations, while CheckPlayer compares neighbouring launches and appends to the player's.
 * AllViolations only gathers those two kinds of list, so it has to run after both. The lists are
 * never cleared here, so checking the same result twice repeats its lines.
 */
#include "apps/sim/Invariants.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vantrel::Sim {

namespace {

// Progress may drop only when the catalogue was finished and play started over.
bool goesBack(const ProgressMark& before, const ProgressMark& after) {
    // Only the later mark's flag counts. The save after a wrapped one is compared with the wiped
    // state, so the ordinary rule holds again from there.
    if (after.wrapped)
        return false;
    return after.rank < before.rank || after.cleared < before.cleared;
}

std::string describe(const ProgressMark& m) {
    return m.cleared == 0 ? std::string("nothing cleared")
                          : fmt::format("{} cleared, furthest {}", m.cleared, m.furthest);
}

// Measures each show from the latest restart at or before it, whatever order the restarts were
// recorded in. With a 30 s interval and a restart at 10 s, a show at 39.9 s is reported and one at
// 40 s passes. A show with no earlier restart keeps -1 and isn't judged.
void checkInterval(const Observations& o, std::vector<std::string>& out) {
    // Closes and shows are on the same clock; a show right at the interval is allowed.
    constexpr double slack = 1e-6;
    for (double shown : o.interstitialShownAt) {
        double last = -1;
        for (double restart : o.intervalRestartedAt) {
            if (restart <= shown)
                last = std::max(last, restart);
        }
        if (last >= 0 && shown - last + slack < o.intervalSeconds) {
            out.push_back(fmt::format(
                "interstitial inside the interval: shown at {:.3f} s, {:.3f} s after the last "
                "restart of the {} s interval",
                shown, shown - last, o.intervalSeconds));
        }
    }
}

void checkConsentGate(const Observations& o, std::vector<std::string>& out) {
    if (o.adLoadsBeforeConsent > 0) {
        out.push_back(fmt::format("{} ad load(s) before the consent decision, the first: {}",
                                  o.adLoadsBeforeConsent, o.firstAdLoad));
    }
    if (o.deliveriesBeforeConsent > 0) {
        out.push_back(
            fmt::format("{} analytics call(s) delivered before the consent decision, the first: {}",
                        o.deliveriesBeforeConsent, o.firstDelivery));
    }
}

void checkQueue(const Observations& o, std::vector<std::string>& out) {
    const auto& got = o.deliveredQueuedTags;
    const int delivered = static_cast<int>(got.size());
    if (delivered > MaxQueuedAnalyticsCalls) {
        out.push_back(fmt::format("{} queued analytics calls delivered, more than the newest {}",
                                  delivered, MaxQueuedAnalyticsCalls));
    }
    // The delivered ones must be the newest, in the order they were made.
    for (int i = 0; i < delivered; ++i) {
        // Tags count up from 0, so the newest queued call is queuedTagged - 1. With 120 queued and
        // 100 delivered, the tags due are 20 to 119.
        const int expected = o.queuedTagged - delivered + i;
        if (got[static_cast<std::size_t>(i)] != expected) {
            out.push_back(fmt::format(
                "queued analytics calls not the newest {} in order: call {} delivered where call "
                "{} was due",
                delivered, got[static_cast<std::size_t>(i)], expected));
            // One missing or extra call can shift all that follow, so only the first mismatch is
            // reported.
            break;
        }
    }
    // While the queue had room, nothing may be dropped.
    if (o.consentDecided && o.queuedTagged + o.untaggedAtFlush <= MaxQueuedAnalyticsCalls &&
        delivered < o.queuedTagged) {
        // Untagged calls take room too: 90 tagged and 10 untagged still fit in 100, so a missing
        // one is a loss, while 95 and 10 may drop some.
        out.push_back(fmt::format("{} of {} queued analytics calls lost",
                                  o.queuedTagged - delivered, o.queuedTagged));
    }
}

void checkAnswers(const LaunchResult& launch, std::vector<std::string>& out) {
    for (const RequestRecord& r : launch.observed.requests) {
        // A kill can come before the answer, so zero answers pass there, but a second answer is
        // wrong either way.
        const bool bad = launch.killed ? r.answers > 1 : r.answers != 1;
        if (bad) {
            out.push_back(fmt::format("{} request for placement {} at {:.3f} s answered {} times",
                                      r.type, r.category, r.t, r.answers));
        }
    }
}

// Expected entries match as substrings, and an expected error that never appears isn't reported.
void checkErrors(const Observations& o, const std::vector<std::string>& expected,
                 std::vector<std::string>& out) {
    for (const std::string& line : o.errorLines) {
        const bool foreseen = std::any_of(expected.begin(), expected.end(), [&](const auto& part) {
            return line.find(part) != std::string::npos;
        });
        if (!foreseen)
            out.push_back("error logged: " + line);
    }
}

}  // namespace

void CheckLaunch(LaunchResult& launch, const std::vector<std::string>& expectedErrors) {
    const Observations& o = launch.observed;
    std::vector<std::string>& out = launch.violations;
    checkInterval(o, out);
    checkConsentGate(o, out);
    checkQueue(o, out);
    checkAnswers(launch, out);
    // Starting from the mark found at launch lets the first save be checked as well.
    ProgressMark previous = o.start;
    for (const ProgressMark& save : o.saves) {
        if (goesBack(previous, save)) {
            out.push_back("saved progress went backwards within the launch: from " +
                          describe(previous) + " to " + describe(save));
        }
        // Moves on even after a drop, so clearing counts of 5, 3, 4 give one line, not two.
        previous = save;
    }
    checkErrors(o, expectedErrors, out);
}

void CheckPlayer(PlayerResult& player) {
    // Relies on launches being in play order; with fewer than two there is nothing to compare.
    for (std::size_t i = 1; i < player.launches.size(); ++i) {
        const LaunchResult& before = player.launches[i - 1];
        const LaunchResult& after = player.launches[i];
        // What the earlier launch saved last (each save is durable at once).
        const ProgressMark& saved =
            before.observed.saves.empty() ? before.observed.start : before.observed.saves.back();
        const ProgressMark& found = after.observed.start;
        // Any difference counts, gained progress as well as lost. A wipe needs no exception,
        // because its save is already part of what the earlier launch left.
        if (found.rank != saved.rank || found.cleared != saved.cleared) {
            player.violations.push_back(fmt::format(
                "launch {}: saved progress not kept{}: launch {} saved {}, launch {} found {}",
                after.index, before.killed ? " across the kill" : "", before.index, describe(saved),
                after.index, describe(found)));
        }
    }
}

std::vector<std::string> AllViolations(const PlayerResult& player) {
    std::vector<std::string> all;
    for (const LaunchResult& launch : player.launches) {
        for (const std::string& v : launch.violations)
            all.push_back(fmt::format("launch {}: {}", launch.index, v));
    }
    // These lines name their launches in their own text, so they get no prefix.
    all.insert(all.end(), player.violations.begin(), player.violations.end());
    return all;
}

}  // namespace Vantrel::Sim
