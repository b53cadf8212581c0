#pragma once
/// @class Vantrel::DummyNotificationModule
/// DummyNotificationModule: the placeholder notification back end; does nothing.

#include "vantrel/core/NoOpModule.h"
#include "vantrel/device/facades/NotificationModule.h"

namespace Vantrel {

class DummyNotificationModule final : public NoOpPrivacyModule<NotificationModule> {};

}  // namespace Vantrel
