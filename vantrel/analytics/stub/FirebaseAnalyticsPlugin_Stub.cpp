/*
 * Renders each analytics call as a line of text and raises it on a process-wide event. The text is
 * built only when someone is subscribed, so an unobserved call costs just a check.
 */
#include "vantrel/analytics/stub/FirebaseAnalyticsPlugin_Stub.h"

#include <fmt/format.h>

namespace Vantrel {

namespace {

void tell(const std::string& text) {
    FirebaseAnalyticsPlugin_Stub::Calls().Invoke(text);
}

bool observed() {
    return !FirebaseAnalyticsPlugin_Stub::Calls().Empty();
}

}  // namespace

Engine::Event<const std::string&>& FirebaseAnalyticsPlugin_Stub::Calls() {
    // Created on first use and left allocated, so calls made during static destruction still find
    // a valid event.
    static auto* calls = new Engine::Event<const std::string&>();  // never destroyed
    return *calls;
}

void FirebaseAnalyticsPlugin_Stub::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void FirebaseAnalyticsPlugin_Stub::LogEvent(const std::string& name,
                                            const std::vector<AnalyticsParameter>& parameters) {
    if (!observed())
        return;
    std::string bundle;
    // The separator is added only once the text is non-empty, so none leads the list.
    for (const AnalyticsParameter& p : parameters)
        bundle += (bundle.empty() ? "" : ", ") + p.ToString();
    // Doubled braces print as literal ones: "level_start" with level="1" gives
    // logEvent("level_start", {level="1"}).
    tell(fmt::format("logEvent(\"{}\", {{{}}})", name, bundle));
}

void FirebaseAnalyticsPlugin_Stub::SetUserProperty(const std::string& name,
                                                   const std::string& property) {
    if (observed())
        tell(fmt::format("setUserProperty(\"{}\", \"{}\")", name, property));
}

void FirebaseAnalyticsPlugin_Stub::SetUserId(const std::string& userId) {
    if (observed())
        tell(fmt::format("setUserId(\"{}\")", userId));
}

void FirebaseAnalyticsPlugin_Stub::SetInstallSource(
    const std::optional<std::string>& installSource) {
    // A present source relies on SetUserProperty to check for subscribers; the other branch checks
    // for itself and writes null without quotes, which sets it apart from a network named "null".
    if (installSource)
        SetUserProperty("install_source", *installSource);
    else if (observed())
        tell("setUserProperty(\"install_source\", null)");
}

void FirebaseAnalyticsPlugin_Stub::SetPrivacyStatus(bool status) {
    if (observed())
        tell(fmt::format("setAnalyticsCollectionEnabled({})", status));
}

}  // namespace Vantrel
