#pragma once
/// @file
/// StandInPolicy: how the desktop stand-ins behave (DesktopStandIns), as a game writes it in a
/// small JSON file (every member optional; see docs/integration.md):
///
///   { "Interstitial": { "FillRate": 1.0, "LoadDelayMs": 500 },
///     "RewardedVideo": { "RewardChance": 1.0, "WatchMs": 3000 },
///     "Consent": { "InEEA": true, "Answer": "ask" },
///     "Variables": [ { "Name": "difficulty", "Value": "hard" } ] }

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel::StandIns {

/// One ad type of the mediation SDK stand-in. Times are on the runtime's real clock.
struct AdRule {
    double FillRate = 1.0;           ///< chance that a load fills (0: never, 1: always)
    std::int32_t LoadDelayMs = 500;  ///< from the load to its answer
    std::int32_t DisplayMs = 100;    ///< from the show to the ad opening
    std::int32_t WatchMs = 3000;     ///< from the opening to the user closing it
    double ClickRate = 0.0;          ///< chance that the user clicks it
    double RewardChance = 1.0;       ///< rewarded videos: chance that the reward is granted

    VANTREL_RECORD(AdRule, FillRate, LoadDelayMs, DisplayMs, WatchMs, ClickRate, RewardChance);
};

/// The consent the SDK stand-in reports and the dialog it shows.
struct ConsentRule {
    /// Whether the player is in the EEA: only then does the kit show the consent dialog.
    bool InEEA = true;
    /// "accept" or "decline": the dialog answers itself after DialogMs; "ask": it stays until
    /// the game answers it (DesktopStandIns::AnswerConsentDialog).
    std::string Answer = "ask";
    std::int32_t DialogMs = 1000;  ///< From the dialog showing to its own answer.

    VANTREL_RECORD(ConsentRule, InEEA, Answer, DialogMs);
};

/// One remote variable a fetch delivers.
struct RemoteVariable {
    std::string Name;   ///< The variable's key.
    std::string Value;  ///< Its value as the fetch delivers it (text).

    VANTREL_RECORD(RemoteVariable, Name, Value);
};

/// How the stand-ins behave: the SDK's ads, the consent, the remote variables.
struct StandInPolicy {
    /// Seed of the chances above, so that a run repeats.
    std::int64_t Seed = 0;
    /// From the SDK's start to its "initialised".
    std::int32_t InitializeMs = 100;
    AdRule Banner;                          ///< The banner's loads.
    AdRule Interstitial;                    ///< The interstitials.
    AdRule RewardedVideo;                   ///< The rewarded videos.
    ConsentRule Consent;                    ///< Where the player is and what they answer.
    std::vector<RemoteVariable> Variables;  ///< What a fetch delivers.
    /// From a fetch of the remote variables to their delivery.
    std::int32_t VariablesDelayMs = 200;

    VANTREL_RECORD(StandInPolicy, Seed, InitializeMs, Banner, Interstitial, RewardedVideo, Consent,
                   Variables, VariablesDelayMs);

    /// Reads a policy file; std::runtime_error naming the file when it cannot be read, and
    /// the JSON reader's error (file and member) for a member of the wrong type.
    static StandInPolicy FromFile(const std::string& path);
    /// Checks the values (chances in [0, 1], times >= 0, a known answer); std::invalid_argument
    /// naming the member otherwise.
    void Validate() const;
};

}  // namespace Vantrel::StandIns
