#pragma once
/// @class Vantrel::TrackingManager
/// TrackingManager: connects install attribution to the app. Once the consent decision is
/// known it tells its modules the result and hands them the conversion handlers: the ones
/// subscribed to OnConversion at that moment, followed by the forward that sets the network
/// as the analytics install source. Conversions arrive on the attribution SDK's thread and
/// the handlers run there.

#include <optional>
#include <string>

#include "vantrel/analytics/TrackingModule.h"
#include "vantrel/core/ManagerBase.h"
#include "vantrel/engine/base/Event.h"

namespace Vantrel {

class TrackingManager final : public MultiModuleManagerBase<TrackingManager, TrackingModule> {
public:
    /// The attribution network's name, on the thread the SDK reports on. Only handlers
    /// subscribed before the consent decision hear conversions. Subscribe and Unsubscribe
    /// are safe from any thread. Nothing when the service reports no network name; the
    /// install source in analytics is then cleared.
    Engine::OwnedEvent<TrackingManager, const std::optional<std::string>&> OnConversion;

protected:
    /// The base initialisation, then the consent callback.
    void init() override;

private:
    // Made only by the base's Initialize, so that every instance is initialised.
    friend class ManagerBase<TrackingManager>;
    TrackingManager() = default;
    void onConsented(bool status);
};

}  // namespace Vantrel
