/*
 * Turns a JSON policy file into a checked StandInPolicy. FromFile reads the whole text, parses it
 * over a default-constructed policy and passes the result to Validate, which can also be called on
 * a policy filled in code. The checks throw at the first bad value, so one call reports one
 * problem.
 */
#include "vantrel/standins/StandInPolicy.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Vantrel::StandIns {
namespace {

void chance(double value, const std::string& member) {
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(value >= 0.0 && value <= 1.0))
        throw std::invalid_argument("StandInPolicy: " + member + " is " + std::to_string(value) +
                                    ", not a chance between 0 and 1");
}

void duration(std::int32_t value, const std::string& member) {
    if (value < 0)
        throw std::invalid_argument("StandInPolicy: " + member + " is " + std::to_string(value) +
                                    " ms; a time cannot be negative");
}

// The type prefixes the member, so a bad banner rate is reported as "Banner.FillRate".
void checkAd(const AdRule& rule, const std::string& type) {
    chance(rule.FillRate, type + ".FillRate");
    chance(rule.ClickRate, type + ".ClickRate");
    chance(rule.RewardChance, type + ".RewardChance");
    duration(rule.LoadDelayMs, type + ".LoadDelayMs");
    duration(rule.DisplayMs, type + ".DisplayMs");
    duration(rule.WatchMs, type + ".WatchMs");
}

}  // namespace

StandInPolicy StandInPolicy::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("StandInPolicy: cannot read the policy file " + path);
    std::ostringstream text;
    text << in.rdbuf();
    StandInPolicy policy;
    try {
        Engine::FromJsonValue(Engine::ParseJson(text.str()), policy);
    } catch (const Engine::JsonRecordError& e) {
        throw e.InFile(path);
    }
    // Runs outside the try, so a range error names the member but not the file.
    policy.Validate();
    return policy;
}

void StandInPolicy::Validate() const {
    duration(InitializeMs, "InitializeMs");
    duration(VariablesDelayMs, "VariablesDelayMs");
    checkAd(Banner, "Banner");
    checkAd(Interstitial, "Interstitial");
    checkAd(RewardedVideo, "RewardedVideo");
    duration(Consent.DialogMs, "Consent.DialogMs");
    // The match is exact: "Ask" is refused.
    if (Consent.Answer != "accept" && Consent.Answer != "decline" && Consent.Answer != "ask")
        throw std::invalid_argument("StandInPolicy: Consent.Answer is \"" + Consent.Answer +
                                    "\"; it is \"accept\", \"decline\" or \"ask\"");
    // Only an empty Name is refused; repeated names and empty values pass.
    for (const RemoteVariable& v : Variables) {
        if (v.Name.empty())
            throw std::invalid_argument("StandInPolicy: a remote variable has no Name");
    }
}

}  // namespace Vantrel::StandIns
