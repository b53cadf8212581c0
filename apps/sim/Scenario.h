#pragma once
// Scenario: one simulated player's life with the app, read from a JSON data file: the device,
// how the mediation SDK behaves per ad kind, the consent answer, the remote variables a fetch
// delivers, the player's habits, the launches that end with the process killed, and
// optionally the app configuration to play with. The values below are the defaults a file
// may leave out; bad values are JsonRecordErrors naming the file and the member.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "vantrel/core/AdType.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel::Sim {

// A probability, 0 to 1.
struct Rate {
    double value = 0;
};
// A span of virtual time in seconds, 0 to MaxSeconds.
struct Seconds {
    double value = 0;
    static constexpr double MaxSeconds = 365.0 * 24 * 3600;
};
// A count, 0 to MaxCount.
struct Count {
    std::int32_t value = 0;
    static constexpr std::int32_t MaxCount = 100000;
};
// An ad kind by its AdTypeName: "BannerView", "Interstitial" or "RewardBasedVideo".
struct AdKind {
    AdType value = AdType::Interstitial;
};
// How the player answers the consent dialog: "accept", "decline" or "ignore" (it is never
// answered, so no decision comes in that launch).
struct ConsentAnswer {
    enum Value { Accept, Decline, Ignore } value = Accept;
};

const char* ConsentAnswerName(ConsentAnswer::Value answer);

// The part of the screen the app may draw in without a cut-out, a rounded corner or a system
// bar over it: the insets from each edge, in pixels.
struct SafeArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    VANTREL_RECORD(SafeArea, left, top, right, bottom);
};

struct DeviceScenario {
    std::string name;  // for the device matrix; "device N" when left out
    std::int32_t apiLevel = 33;
    std::int32_t widthPixels = 1080;
    std::int32_t heightPixels = 2400;
    double density = 2.75;
    std::string language = "en-US";
    bool inEEA = false;
    SafeArea safeArea;
    VANTREL_RECORD(DeviceScenario, apiLevel, widthPixels, heightPixels, density, language, inEEA,
                   safeArea, name);
};

// What the SDK does for every placement of one kind.
struct AdBehaviour {
    AdKind type;
    Rate fillRate{1};
    Seconds loadSeconds{1};
    Rate displayFailRate{0};
    Rate clickRate{0};
    Seconds watchSeconds{5};
    Rate rewardChance{1};
    bool rewardAfterHide = false;
    VANTREL_RECORD(AdBehaviour, type, fillRate, loadSeconds, displayFailRate, clickRate,
                   watchSeconds, rewardChance, rewardAfterHide);
};

struct SdkScenario {
    Seconds initSeconds{0.5};
    std::vector<AdBehaviour> ads;  // kinds not listed: everything fills and shows
    VANTREL_RECORD(SdkScenario, initSeconds, ads);
};

struct ConsentScenario {
    ConsentAnswer answer;
    Seconds dialogSeconds{3};  // how long the player looks at the dialog
    VANTREL_RECORD(ConsentScenario, answer, dialogSeconds);
};

struct RemoteVariable {
    std::string name;
    std::string value;
    VANTREL_RECORD(RemoteVariable, name, value);
};

struct RemoteScenario {
    Seconds fetchSeconds{2};
    std::vector<RemoteVariable> variables;
    VANTREL_RECORD(RemoteScenario, fetchSeconds, variables);
};

struct PlayerScenario {
    Count days{1};
    Count launchesPerDay{1};
    Seconds sessionSeconds{600};
    Rate sessionJitter{0.25};  // each session is this much shorter or longer, at random
    Seconds stageSeconds{40};  // the mean time to clear a stage
    Rate failChance{0.2};
    Rate rewardedOnFail{0.5};          // after a failed stage: watch a video to continue
    Count interstitialEveryStages{2};  // the game asks for an interstitial after every n clears
    bool banner = true;
    VANTREL_RECORD(PlayerScenario, days, launchesPerDay, sessionSeconds, sessionJitter,
                   stageSeconds, failChance, rewardedOnFail, interstitialEveryStages, banner);
};

// The process of launch `launch` (counted from 1) is killed `atSeconds` into it.
struct KillScenario {
    Count launch;
    Seconds atSeconds;
    VANTREL_RECORD(KillScenario, launch, atSeconds);
};

// What an impression earns, per ad type, in currency units per thousand impressions: the
// figures an estimated revenue is computed from, nothing the SDK reports.
struct EcpmScenario {
    double banner = 0;
    double interstitial = 0;
    double rewarded = 0;
    VANTREL_RECORD(EcpmScenario, banner, interstitial, rewarded);
};

struct Scenario {
    std::string name;  // the file's stem when left out
    std::string description;
    DeviceScenario device;
    // The devices --devices plays every player on (`device` when empty).
    std::vector<DeviceScenario> devices;
    SdkScenario sdk;
    ConsentScenario consent;
    RemoteScenario remote;
    PlayerScenario player;
    std::vector<KillScenario> kills;
    // An AppConfig file, relative to the scenario's folder; empty: the assets' own.
    std::string appConfig;
    // Parts of the error-level log lines this scenario expects.
    std::vector<std::string> expectErrors;
    Seconds frameSeconds{1.0 / 60.0};
    EcpmScenario ecpm;
    VANTREL_RECORD(Scenario, name, description, device, devices, sdk, consent, remote, player,
                   kills, appConfig, expectErrors, frameSeconds, ecpm);

    // Where it was read from (not part of the record).
    std::filesystem::path file;
    // Play every frame instead of letting idle frames pass in one step (not part of the
    // record: the report is the same either way).
    bool everyFrame = false;

    // In 64 bits: two counts of up to MaxCount each multiply past the 32-bit range.
    std::int64_t LaunchCount() const {
        return std::int64_t{player.days.value} * player.launchesPerDay.value;
    }
    // The behaviour for one ad kind (the defaults when the scenario does not list it).
    AdBehaviour Behaviour(AdType type) const;

    // How long the game waits for a full-screen ad's answer before it plays on without one.
    static constexpr double AnswerPatienceSeconds = 120;
    // The most frames one launch plays: beyond it a launch would not end in any useful time
    // (and the frame count would leave its type).
    static constexpr std::int64_t MaxFramesPerLaunch = 1'000'000'000;
    // The longest a launch can last on the virtual clock: the longest session and a last wait
    // for an ad's answer.
    double LongestLaunchSeconds() const;
};

// Reads and checks a scenario file; JsonRecordError (naming the file and the member) when it
// is not a valid scenario (a member the format does not know included), std::runtime_error
// when it cannot be read.
Scenario LoadScenario(const std::filesystem::path& file);

// The checks of values that depend on each other (launch count, frame count, kills), made again
// after options changed a loaded scenario. JsonRecordError naming the scenario's file.
void ValidateScenario(const Scenario& scenario);

// The scenario files in `folder` (*.json), by name.
std::vector<std::filesystem::path> ScenarioFiles(const std::filesystem::path& folder);

}  // namespace Vantrel::Sim

namespace Vantrel::Engine {

template <>
struct JsonValue<Sim::Rate> {
    static void Write(Json& out, const Sim::Rate& v, const JsonPath& path);
    static void Read(const Json& in, Sim::Rate& v, const JsonPath& path);
};
template <>
struct JsonValue<Sim::Seconds> {
    static void Write(Json& out, const Sim::Seconds& v, const JsonPath& path);
    static void Read(const Json& in, Sim::Seconds& v, const JsonPath& path);
};
template <>
struct JsonValue<Sim::Count> {
    static void Write(Json& out, const Sim::Count& v, const JsonPath& path);
    static void Read(const Json& in, Sim::Count& v, const JsonPath& path);
};
template <>
struct JsonValue<Sim::AdKind> {
    static void Write(Json& out, const Sim::AdKind& v, const JsonPath& path);
    static void Read(const Json& in, Sim::AdKind& v, const JsonPath& path);
};
template <>
struct JsonValue<Sim::ConsentAnswer> {
    static void Write(Json& out, const Sim::ConsentAnswer& v, const JsonPath& path);
    static void Read(const Json& in, Sim::ConsentAnswer& v, const JsonPath& path);
};

}  // namespace Vantrel::Engine
