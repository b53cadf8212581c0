#pragma once
/// @file
/// ServiceFailures: the services of the kit that could not start in this process, and why. A
/// service that cannot start (its configuration asset is missing or unreadable, a configured
/// class name is unknown, its module throws) reports here instead of ending the process; the
/// report goes to the engine log at error level and stays listed, so that the game can check
/// it (Vantrel::StartKit returns the list; Failures() reads it at any later time, for the
/// services that start only once consent is decided).
///
/// Process-wide and safe to use from any thread.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel {

/// One service that could not start.
struct ServiceFailure {
    std::string service;  ///< "AdManager", "GDPRConsentManager", "AudioManager", ...
    std::string reason;   ///< what went wrong, naming the asset, file or value involved

    /// Same service and reason.
    bool operator==(const ServiceFailure&) const = default;
    /// "<service>: <reason>".
    std::string ToString() const { return service + ": " + reason; }
};

/// Writes ToString().
std::ostream& operator<<(std::ostream& out, const ServiceFailure& failure);

/// The process's list of services that could not start. Any thread.
class ServiceFailures {
public:
    /// Records the failure and logs "<service> cannot start: <reason>" at error level. The
    /// same service and reason reported again is neither listed nor logged twice.
    static void Report(std::string_view service, std::string_view reason);
    /// Every failure reported so far, in the order reported.
    static std::vector<ServiceFailure> All();
    /// The failures reported by one service.
    static std::vector<ServiceFailure> Of(std::string_view service);
    /// How many failures have been reported (All().size()).
    static std::size_t Count();
};

/// The text for a data asset that is not there, naming where it was looked for (DataAssets::
/// Describe): `"AppConfig" asset not found (looked for /game/assets/AppConfig.json under the
/// asset root /game/assets)`, or `(looked for package:assets/AppConfig.json)` in the app
/// package. Needs a Runtime.
std::string MissingAssetMessage(std::string_view assetName);

/// The message of the exception being handled ("unknown exception" for one that is not a
/// std::exception). Call only inside a catch block.
std::string CurrentExceptionMessage();

}  // namespace Vantrel
