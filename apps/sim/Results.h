#pragma once
// What the simulator observed: per launch, per player and for a whole population. Launches
// hand their result to the player process as one JSON record, players to the population, and
// `--json` files carry the same records, so `--merge` can combine them.

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel::Sim {

// One point of a launch's timeline.
struct TimelineEvent {
    double t = 0;      // seconds since the launch started
    std::string kind;  // "stage_clear", "stage_fail", "interstitial", "rewarded", "banner",
                       // "consent", "kill"
    std::string detail;
    VANTREL_RECORD(TimelineEvent, t, kind, detail);
};

struct AdCounts {
    std::string type;  // "BannerView", "Interstitial", "RewardBasedVideo"
    std::int32_t requested = 0;
    std::int32_t shown = 0;
    std::int32_t failed = 0;  // requests answered without a display
    std::int32_t rewarded = 0;
    std::int32_t loadFailures = 0;  // failures the listener heard (automatic reloads included)
    // Of `failed`: interstitials the kit held back because its interval had not elapsed (what
    // the configuration asks for, not a failure of the SDK).
    std::int32_t heldByInterval = 0;
    VANTREL_RECORD(AdCounts, type, requested, shown, failed, rewarded, loadFailures,
                   heldByInterval);
};

struct NamedCount {
    std::string name;
    std::int32_t count = 0;
    VANTREL_RECORD(NamedCount, name, count);
};

// The saved progress at one moment.
struct ProgressMark {
    std::int32_t cleared = 0;
    std::string furthest;    // "w-l-s", empty when nothing is cleared
    std::int64_t rank = -1;  // furthest as one ordered number (-1: nothing cleared)
    bool wrapped = false;    // the catalogue was finished and play started over
    VANTREL_RECORD(ProgressMark, cleared, furthest, rank, wrapped);
};

// One ad request of the game and how many times its callback was called.
struct RequestRecord {
    std::string type;
    std::int32_t category = 0;
    double t = 0;
    std::int32_t answers = 0;
    VANTREL_RECORD(RequestRecord, type, category, t, answers);
};

// What the invariants look at, as observed in the launch.
struct Observations {
    bool consentDecided = false;
    std::int32_t adLoadsBeforeConsent = 0;  // load answers heard (or loads sent) before it
    std::string firstAdLoad;
    std::int32_t deliveriesBeforeConsent = 0;  // analytics calls that reached Firebase before it
    std::string firstDelivery;
    std::int32_t queuedTagged = 0;  // the simulator's analytics calls made before the decision
    std::vector<std::int32_t> deliveredQueuedTags;  // of those, the ones delivered, in order
    std::int32_t untaggedAtFlush = 0;               // the kit's own calls delivered with the queue
    double intervalSeconds = 0;
    std::vector<double> interstitialShownAt;  // seconds since the start, when shown
    std::vector<double> intervalRestartedAt;  // closes that restart the interval
    std::vector<RequestRecord> requests;
    ProgressMark start;
    std::vector<ProgressMark> saves;  // after each save of this launch
    std::vector<std::string> errorLines;
    VANTREL_RECORD(Observations, consentDecided, adLoadsBeforeConsent, firstAdLoad,
                   deliveriesBeforeConsent, firstDelivery, queuedTagged, deliveredQueuedTags,
                   untaggedAtFlush, intervalSeconds, interstitialShownAt, intervalRestartedAt,
                   requests, start, saves, errorLines);
};

// A banner as the kit laid it out on the simulated device, read from the device's journal: the
// ad view's size and its container's layout parameters (Android's values: -1 match the
// parent, -2 wrap the content; gravity bits as android.view.Gravity), and where that puts the
// ad view on the screen, in pixels.
struct BannerLayout {
    std::string view;        // the ad view in the journal, "MaxAdView#4"
    std::int32_t width = 0;  // the ad view's layout parameters
    std::int32_t height = 0;
    std::int32_t containerWidth = 0;  // the container's, as placed last
    std::int32_t containerHeight = 0;
    std::int32_t gravity = 0;
    std::int32_t marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    bool visible = false;                     // the container's last visibility
    std::int32_t x = 0, y = 0, w = 0, h = 0;  // on the screen
    VANTREL_RECORD(BannerLayout, view, width, height, containerWidth, containerHeight, gravity,
                   marginLeft, marginTop, marginRight, marginBottom, visible, x, y, w, h);
};

struct LaunchResult {
    std::int32_t index = 0;  // from 1
    std::int32_t day = 1;
    std::string startedAt;  // virtual UTC, "2026-01-01 08:00"
    double seconds = 0;     // played
    std::string adsPlugin;
    std::string analyticsPlugin;
    bool killed = false;
    std::string consent;  // "granted", "refused", "not decided"
    double consentAt = -1;
    std::string eea;
    std::string dialog;
    std::string remoteBefore;
    std::string remoteAfter;
    std::string remoteNumber;           // the watched remote variable read as a number at the end
    std::vector<BannerLayout> banners;  // from the device's journal, at the end of the launch
    std::int32_t stagesCleared = 0;
    std::int32_t stagesFailed = 0;
    ProgressMark end;
    std::vector<AdCounts> ads;
    std::vector<NamedCount> analytics;
    std::vector<std::string> errors;  // error-level log lines
    std::vector<TimelineEvent> timeline;
    Observations observed;
    std::vector<std::string> violations;
    std::string failure;  // what stopped the launch early, if anything
    VANTREL_RECORD(LaunchResult, index, day, startedAt, seconds, adsPlugin, analyticsPlugin, killed,
                   consent, consentAt, eea, dialog, remoteBefore, remoteAfter, remoteNumber,
                   banners, stagesCleared, stagesFailed, end, ads, analytics, errors, timeline,
                   observed, violations, failure);
};

struct PlayerResult {
    std::int32_t index = 0;  // from 0
    std::uint64_t seed = 0;
    std::vector<LaunchResult> launches;
    std::vector<std::string> violations;  // across launches (progress kept across kills)
    std::string failure;
    VANTREL_RECORD(PlayerResult, index, seed, launches, violations, failure);
};

// A `--json` file: the players of one scenario (all of them, or one shard).
struct PopulationResult {
    std::string scenario;
    std::string description;
    std::uint64_t seed = 0;
    std::int32_t players = 0;  // in the whole population
    // What identifies the run: a digest of the scenario as played, the assets it played with,
    // the seed, the player count and the plugins' choice. Shards merge only when it agrees.
    std::string run;
    std::vector<PlayerResult> results;  // by player index
    VANTREL_RECORD(PopulationResult, scenario, description, seed, players, run, results);
};

}  // namespace Vantrel::Sim
