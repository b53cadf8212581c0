#pragma once
/// @class Vantrel::DummyNotificationModule
/// DummyNotificationModule: the placeholder notification back end; does nothing.

#include "vantrel/device/facades/NotificationModule.h"

namespace Vantrel {

class DummyNotificationModule final : public NotificationModule {
public:
    void OnInitialize() override {}
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool) override {}
};

}  // namespace Vantrel
