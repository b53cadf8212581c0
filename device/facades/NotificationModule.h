#pragma once
// NotificationModule: a notification back end of NotificationManager.

#include "core/GDPRPrivacyModule.h"
#include "core/ManagerModule.h"

namespace Vantrel {

class NotificationModule : public ManagerModule, public GDPRPrivacyModule {};

}  // namespace Vantrel
