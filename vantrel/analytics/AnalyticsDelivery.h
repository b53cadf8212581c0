#pragma once
/// @file
/// AnalyticsDelivery: one analytics call as the analytics manager hands it to its modules
/// (after the consent gate, so a call queued before the decision is seen when it goes out),
/// whichever modules are active: Firebase through its Android plugin, its stub, or a game's
/// own module. AnalyticsDebugView keeps them, for a debug screen or a desktop log.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/analytics/AnalyticsParameter.h"
#include "vantrel/engine/base/Event.h"

namespace Vantrel {

/// One analytics call as the modules received it.
struct AnalyticsDelivery {
    /// Which call it was; the comment says which fields it fills.
    enum class Kind : std::int32_t {
        Event,          ///< name, parameters (none for LogEvent(name))
        UserProperty,   ///< name, value
        UserId,         ///< value
        StartLevel,     ///< name: the level
        AchieveLevel,   ///< name: the level, parameters: "time" in seconds
        AdImpression,   ///< name: the AdType member name
        AdClick,        ///< name: the AdType member name
        Purchase,       ///< name: the product id, parameters: price, currency and the rest
        InstallSource,  ///< value (empty with hasValue false: no source)
    };

    Kind kind = Kind::Event;                     ///< Which call it was.
    std::string name;                            ///< The event, level, ad type or product.
    std::vector<AnalyticsParameter> parameters;  ///< The call's parameters, in order.
    std::string value;                           ///< A property's, user id's or source's value.
    bool hasValue = false;                       ///< False where `value` means no value.
    /// The full class names of the modules that received it ("Vantrel.FirebaseAnalyticsModule").
    std::vector<std::string> modules;

    /// `event stage_clear {stage=3} -> Vantrel.FirebaseAnalyticsModule`,
    /// `user_property install_version = "3.0" -> ...`.
    std::string ToString() const;

    /// Raised on the delivering thread after the modules have had the call (also when one of
    /// them threw). Subscribe from any thread.
    static Engine::Event<const AnalyticsDelivery&>& Delivered();
};

/// Keeps every delivery from its construction on (the newest `capacity`), and optionally
/// writes each to the engine log at info level. Any thread.
class AnalyticsDebugView {
public:
    /// Starts keeping deliveries (the newest `capacity`); `echoToLog` also logs each.
    explicit AnalyticsDebugView(std::size_t capacity = 1000, bool echoToLog = false);
    ~AnalyticsDebugView();
    AnalyticsDebugView(const AnalyticsDebugView&) = delete;
    AnalyticsDebugView& operator=(const AnalyticsDebugView&) = delete;

    /// The deliveries kept, oldest first.
    std::vector<AnalyticsDelivery> Deliveries() const;
    /// The deliveries as text (AnalyticsDelivery::ToString), in order.
    std::vector<std::string> Lines() const;
    /// Forgets the deliveries kept so far.
    void Clear();

private:
    void add(const AnalyticsDelivery& delivery);

    const std::size_t capacity;
    const bool echoToLog;
    mutable std::mutex mutex;
    std::vector<AnalyticsDelivery> deliveries;
    Engine::Subscription subscription;
};

}  // namespace Vantrel
