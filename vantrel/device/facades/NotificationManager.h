#pragma once
/// @class Vantrel::NotificationManager
/// NotificationManager: the notification facade. Its module starts only once the consent
/// decision is known, and then hears the decision; both happen on the main thread, where the
/// decision arrives.

#include "vantrel/core/ManagerBase.h"
#include "vantrel/device/facades/NotificationModule.h"

namespace Vantrel {

class NotificationManager final
    : public ModuleManagerBase<NotificationManager, NotificationModule> {
public:
protected:
    /// Waits for the consent decision; then the base initialisation and the decision.
    void init() override;

private:
    // Made only by the base's Initialize, so that every instance is initialised.
    friend class ManagerBase<NotificationManager>;
    NotificationManager() = default;
};

}  // namespace Vantrel
