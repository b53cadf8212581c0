#pragma once
/// @class Vantrel::NotificationModule
/// NotificationModule: a notification back end of NotificationManager.

#include "vantrel/core/GDPRPrivacyModule.h"
#include "vantrel/core/ManagerModule.h"

namespace Vantrel {

class NotificationModule : public ManagerModule, public GDPRPrivacyModule {};

}  // namespace Vantrel
