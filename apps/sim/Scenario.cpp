/*
 * Turns a scenario's JSON text into a checked Scenario, and stops at the first problem with an
 * error that names the member. Checking goes in layers: the JsonValue conversions at the end
 * refuse single values of a wrong type or range while the record is read, then the record is
 * written back to find unknown members, then values that depend on each other are compared, and
 * last the app configuration is parsed. The scenario's path has to be stored in it before the
 * later checks, because their errors take the file name from there.
 */
#include "apps/sim/Scenario.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/core/AppConfig.h"

namespace Vantrel::Sim {

const char* ConsentAnswerName(ConsentAnswer::Value answer) {
    switch (answer) {
        case ConsentAnswer::Accept:
            return "accept";
        case ConsentAnswer::Decline:
            return "decline";
        case ConsentAnswer::Ignore:
            return "ignore";
    }
    // Reached only by a value outside the enum. The names above are also what the JSON reader
    // matches, so changing one changes the file format.
    return "?";
}

// The first entry of the kind wins. Validation refuses a kind listed twice, so in a checked
// scenario the order of the list does not matter.
AdBehaviour Scenario::Behaviour(AdType type) const {
    for (const AdBehaviour& b : sdk.ads) {
        if (b.type.value == type)
            return b;
    }
    AdBehaviour fallback;
    fallback.type.value = type;
    return fallback;
}

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives a
// runtime_error, which the JsonRecordError handlers of the callers let through unchanged.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the scenario file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("cannot read the scenario file " + file.string());
    return text.str();
}

}  // namespace

namespace {

// The first member of `in` that the scenario format does not know, as a path ("device.inEEEA"),
// or empty. `known` is the record written back: it holds every member the format knows, so the
// two documents are walked side by side.
std::string unknownMember(const Engine::Json& in, const Engine::Json& known,
                          const std::string& path, std::string& knownNames) {
    // Goes depth first and stops at the first unknown member. Values that are not two objects or
    // two arrays have no members to compare, so a rate written as a bare number ends the walk
    // here.
    if (in.is_object() && known.is_object()) {
        for (const auto& [key, value] : in.items()) {
            const std::string member = path.empty() ? key : path + "." + key;
            const auto it = known.find(key);
            if (it == known.end()) {
                // Filled only at the object where the walk fails, so the message lists the names
                // that would have been right at that place, not those of the whole format.
                for (const auto& [name, ignored] : known.items())
                    knownNames += (knownNames.empty() ? "" : ", ") + name;
                return member;
            }
            std::string found = unknownMember(value, *it, member, knownNames);
            if (!found.empty())
                return found;
        }
    } else if (in.is_array() && known.is_array()) {
        for (std::size_t i = 0; i < in.size() && i < known.size(); ++i) {
            std::string found =
                unknownMember(in[i], known[i], path + "[" + std::to_string(i) + "]", knownNames);
            if (!found.empty())
                return found;
        }
    }
    return {};
}

// The file as a scenario record: valid JSON whose members are all the format's, each of the
// right type and range. JsonRecordError naming the member (the caller adds the file).
Scenario parseScenario(const std::string& text) {
    const Engine::Json json = Engine::ParseJson(text);
    Scenario scenario;
    // Reading comes first, so a wrong type or range is reported before an unknown member. Members
    // the file leaves out keep their defaults and still appear in the record written back, so only
    // additions are caught.
    Engine::FromJsonValue(json, scenario);
    // A member the format does not know is most likely a typo ("inEEEA"): played as if it were
    // not there, the scenario would quietly be another one.
    std::string knownNames;
    const std::string unknown = unknownMember(json, Engine::ToJsonValue(scenario), "", knownNames);
    if (!unknown.empty()) {
        // Keeps what follows the last separator: "device.inEEEA" gives "inEEEA". A top-level name
        // has no separator, and npos + 1 wraps to 0, which keeps the whole string.
        const std::string name = unknown.substr(unknown.find_last_of(".]") + 1);
        throw Engine::JsonRecordError(unknown, "a scenario has no member \"" + name +
                                                   "\" (the members here: " + knownNames + ")");
    }
    return scenario;
}

// The checks of values that depend on each other. JsonRecordError naming the member.
void validate(const Scenario& scenario) {
    // A Count may be 0, so zero days or zero launches per day pass the reader and are refused
    // here.
    if (scenario.LaunchCount() < 1)
        throw Engine::JsonRecordError("player", "a scenario needs at least one launch");
    // Each factor can be in range while the product is not: 400 days of 300 launches make 120000,
    // over the limit of 100000.
    if (scenario.LaunchCount() > Count::MaxCount)
        throw Engine::JsonRecordError(
            "player", "days × launchesPerDay is more than " + std::to_string(Count::MaxCount));
    // Seconds allows 0 and spans up to a year, so the narrower range is checked here, ahead of the
    // division by the frame length below.
    if (scenario.frameSeconds.value <= 0 || scenario.frameSeconds.value > 1)
        throw Engine::JsonRecordError("frameSeconds", "a frame lasts more than 0 and at most 1 s");
    if (scenario.player.sessionSeconds.value <= 0)
        throw Engine::JsonRecordError("player.sessionSeconds", "a session lasts more than 0 s");
    if (scenario.player.stageSeconds.value <= 0)
        throw Engine::JsonRecordError("player.stageSeconds", "a stage lasts more than 0 s");
    const double frames = scenario.LongestLaunchSeconds() / scenario.frameSeconds.value;
    // Written as a negated comparison so that a NaN is refused too. With the defaults, 870 s in
    // frames of 1/60 s are 52200 frames; frames of 0.0000001 s would be 8.7 billion and are
    // refused.
    if (!(frames <= static_cast<double>(Scenario::MaxFramesPerLaunch))) {
        throw Engine::JsonRecordError(
            "frameSeconds",
            fmt::format("frames of {:g} s make {:.3g} frames of the longest launch ({:g} s, the "
                        "wait for a last ad's answer included); a launch plays at most {}",
                        scenario.frameSeconds.value, frames, scenario.LongestLaunchSeconds(),
                        Scenario::MaxFramesPerLaunch));
    }
    // Compares each entry with those before it. Behaviour returns the first match, so without this
    // a second entry would be silently ignored.
    for (std::size_t i = 0; i < scenario.sdk.ads.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (scenario.sdk.ads[j].type.value == scenario.sdk.ads[i].type.value) {
                throw Engine::JsonRecordError("sdk.ads[" + std::to_string(i) + "].type",
                                              AdTypeName(scenario.sdk.ads[i].type.value) +
                                                  " is listed twice (first at sdk.ads[" +
                                                  std::to_string(j) + "])");
            }
        }
    }
    // These are plain doubles without a range-checking type of their own, so their range is
    // checked here.
    const auto money = [](const char* member, double v) {
        if (!std::isfinite(v) || v < 0)
            throw Engine::JsonRecordError(member, fmt::format("{} is not an eCPM (0 or more)", v));
    };
    money("ecpm.banner", scenario.ecpm.banner);
    money("ecpm.interstitial", scenario.ecpm.interstitial);
    money("ecpm.rewarded", scenario.ecpm.rewarded);
    const auto device = [](const std::string& at, const DeviceScenario& d) {
        if (d.widthPixels < 1 || d.heightPixels < 1 || d.widthPixels > 100000 ||
            d.heightPixels > 100000)
            throw Engine::JsonRecordError(at + ".widthPixels",
                                          "a screen is 1 to 100000 pixels wide and high");
        if (!std::isfinite(d.density) || d.density <= 0 || d.density > 10)
            throw Engine::JsonRecordError(at + ".density", "a density is more than 0, at most 10");
        const SafeArea& a = d.safeArea;
        // The sums are made in 64 bits because two large insets can pass the 32-bit range. At
        // least one pixel must remain: on a width of 1080, insets of 540 and 540 are refused, 540
        // and 539 pass.
        if (a.left < 0 || a.top < 0 || a.right < 0 || a.bottom < 0 ||
            std::int64_t{a.left} + a.right >= d.widthPixels ||
            std::int64_t{a.top} + a.bottom >= d.heightPixels)
            throw Engine::JsonRecordError(at + ".safeArea",
                                          "the insets are 0 or more and leave some of the screen");
    };
    device("device", scenario.device);
    for (std::size_t i = 0; i < scenario.devices.size(); ++i)
        device("devices[" + std::to_string(i) + "]", scenario.devices[i]);
    for (std::size_t i = 0; i < scenario.kills.size(); ++i) {
        // Launches count from 1 across all days: 2 days of 3 launches allow kills in launches 1 to
        // 6, and 0 or 7 is refused.
        const int launch = scenario.kills[i].launch.value;
        if (launch < 1 || launch > scenario.LaunchCount()) {
            throw Engine::JsonRecordError("kills[" + std::to_string(i) + "].launch",
                                          "launch " + std::to_string(launch) +
                                              " is not one of the scenario's launches 1 to " +
                                              std::to_string(scenario.LaunchCount()));
        }
    }
}

// The app configuration a scenario names must be one, before anything is played.
void checkAppConfig(const Scenario& scenario, const std::filesystem::path& file) {
    if (scenario.appConfig.empty())
        return;
    // An absolute appConfig replaces the scenario's folder in this join, so it works as well as a
    // relative one.
    const std::filesystem::path config = file.parent_path() / scenario.appConfig;
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined counts as no file instead of
    // throwing a filesystem error.
    if (!std::filesystem::is_regular_file(config, ec)) {
        throw Engine::JsonRecordError("appConfig", "there is no file " + config.string(),
                                      file.string());
    }
    // The parsed configuration is thrown away; only its errors matter here. They are given the
    // configuration's path, since the faulty member is in that file and not in the scenario.
    try {
        (void)Engine::NewFromJson<AppConfig>(readText(config));
    } catch (const Engine::JsonRecordError& e) {
        throw e.InFile(config.string());
    }
}

}  // namespace

double Scenario::LongestLaunchSeconds() const {
    // The jitter is at most 1, so a session can at most double. The defaults give 600 × 1.25 + 120
    // = 870 s.
    return player.sessionSeconds.value * (1 + player.sessionJitter.value) + AnswerPatienceSeconds;
}

void ValidateScenario(const Scenario& scenario) {
    try {
        validate(scenario);
    } catch (const Engine::JsonRecordError& e) {
        // The checks know only member names; the file name is added here, so scenario.file must
        // already be set.
        throw e.InFile(scenario.file.string());
    }
}

Scenario LoadScenario(const std::filesystem::path& file) {
    Scenario scenario;
    // Only parsing needs the file name added here, as the later steps add it themselves.
    try {
        scenario = parseScenario(readText(file));
    } catch (const Engine::JsonRecordError& e) {
        throw e.InFile(file.string());
    }
    scenario.file = file;
    ValidateScenario(scenario);
    checkAppConfig(scenario, file);
    // A file "daily.json" without a name becomes "daily".
    if (scenario.name.empty())
        scenario.name = file.stem().string();
    return scenario;
}

std::vector<std::filesystem::path> ScenarioFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, not an exception. Subfolders are not
    // searched, and the extension is compared exactly, so ".JSON" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the list the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace Vantrel::Sim

namespace Vantrel::Engine {

namespace {

// Both bounds are included, and whole numbers are accepted as well as fractions. The steps after
// each check count on FailType and Fail not returning.
double readNumber(const Json& in, const JsonPath& path, double low, double high, const char* what) {
    if (!in.is_number())
        path.FailType("a number", in);
    const double v = in.get<double>();
    // Comparisons with NaN are false, so the range test alone would let one through.
    if (!std::isfinite(v) || v < low || v > high)
        path.Fail(in.dump() + " is not " + what);
    return v;
}

}  // namespace

void JsonValue<Sim::Rate>::Write(Json& out, const Sim::Rate& v, const JsonPath& path) {
    // Written as a bare number, not as an object with a "value" member, which is the same form
    // Read takes.
    JsonValue<double>::Write(out, v.value, path);
}
void JsonValue<Sim::Rate>::Read(const Json& in, Sim::Rate& v, const JsonPath& path) {
    v.value = readNumber(in, path, 0, 1, "a rate from 0 to 1");
}

void JsonValue<Sim::Seconds>::Write(Json& out, const Sim::Seconds& v, const JsonPath& path) {
    JsonValue<double>::Write(out, v.value, path);
}
void JsonValue<Sim::Seconds>::Read(const Json& in, Sim::Seconds& v, const JsonPath& path) {
    v.value =
        readNumber(in, path, 0, Sim::Seconds::MaxSeconds, "a number of seconds from 0 to one year");
}

void JsonValue<Sim::Count>::Write(Json& out, const Sim::Count& v, const JsonPath& path) {
    JsonValue<std::int32_t>::Write(out, v.value, path);
}
void JsonValue<Sim::Count>::Read(const Json& in, Sim::Count& v, const JsonPath& path) {
    // The test is on how the number is written: 3 is accepted, 3.0 is a floating-point value and
    // is refused.
    if (!in.is_number_integer())
        path.FailType("a whole number", in);
    // Compared as a double before narrowing, so 5000000000 is refused instead of being cut down to
    // some 32-bit value. Counts in range are exact in a double.
    const double n = in.get<double>();
    if (n < 0 || n > Sim::Count::MaxCount)
        path.Fail(in.dump() + " is not a count from 0 to " + std::to_string(Sim::Count::MaxCount));
    v.value = static_cast<std::int32_t>(n);
}

void JsonValue<Sim::AdKind>::Write(Json& out, const Sim::AdKind& v, const JsonPath&) {
    out = AdTypeName(v.value);
}
void JsonValue<Sim::AdKind>::Read(const Json& in, Sim::AdKind& v, const JsonPath& path) {
    if (!in.is_string())
        path.FailType("an ad type name", in);
    // Matches exactly, including case, against the names Write produces. A type missing from this
    // list can be written but not read back, and the error text repeats the list.
    for (AdType t : {AdType::BannerView, AdType::Interstitial, AdType::RewardBasedVideo}) {
        if (in.get_ref<const std::string&>() == AdTypeName(t)) {
            v.value = t;
            return;
        }
    }
    path.Fail("unknown ad type " + in.dump() + " (BannerView, Interstitial or RewardBasedVideo)");
}

void JsonValue<Sim::ConsentAnswer>::Write(Json& out, const Sim::ConsentAnswer& v, const JsonPath&) {
    out = Sim::ConsentAnswerName(v.value);
}
void JsonValue<Sim::ConsentAnswer>::Read(const Json& in, Sim::ConsentAnswer& v,
                                         const JsonPath& path) {
    if (!in.is_string())
        path.FailType("a consent answer", in);
    // Read and Write share ConsentAnswerName, so the two stay in step; a new answer also has to be
    // added to this list and to the message below.
    for (auto a :
         {Sim::ConsentAnswer::Accept, Sim::ConsentAnswer::Decline, Sim::ConsentAnswer::Ignore}) {
        if (in.get_ref<const std::string&>() == Sim::ConsentAnswerName(a)) {
            v.value = a;
            return;
        }
    }
    path.Fail("unknown consent answer " + in.dump() + " (accept, decline or ignore)");
}

}  // namespace Vantrel::Engine
