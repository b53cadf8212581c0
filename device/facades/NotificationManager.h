#pragma once
// NotificationManager: the notification facade. Its module starts only once the consent
// decision is known, and then hears the decision.

#include "core/ManagerBase.h"
#include "device/facades/NotificationModule.h"

namespace Vantrel {

class NotificationManager final
    : public ModuleManagerBase<NotificationManager, NotificationModule> {
public:
    NotificationManager() = default;

protected:
    // Waits for the consent decision; then the base initialisation and the decision.
    void init() override;
};

}  // namespace Vantrel
