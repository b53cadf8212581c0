#pragma once
/// @class Vantrel::DummyIAPModule
/// DummyIAPModule: the placeholder purchase back end: never initialised, never calls back,
/// knows no product.

#include "vantrel/core/NoOpModule.h"
#include "vantrel/device/facades/IAPModule.h"

namespace Vantrel {

class DummyIAPModule final : public NoOpModule<IAPModule> {
public:
    bool Initialized() const override { return false; }
    void Purchase(IAPProduct, PurchaseCallback) override {}
    void Restore(std::function<void(bool)>) override {}
    void Debug_ConsumeAllProducts() override {}
    IAPMetadata GetMetadata(IAPProduct) override { return {}; }
    /// A new listener on every call: nothing raises it.
    std::shared_ptr<IAPListener> GetListener() override { return std::make_shared<IAPListener>(); }
};

}  // namespace Vantrel
