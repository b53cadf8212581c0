#pragma once
/// @class Vantrel::IAPManager
/// IAPManager: the purchase facade. It forwards to its one module, hands purchase results
/// back to the caller and reports every successful purchase to analytics.

#include <functional>
#include <memory>

#include "vantrel/core/ManagerBase.h"
#include "vantrel/device/facades/IAPModule.h"

namespace Vantrel {

class IAPManager final : public ModuleManagerBase<IAPManager, IAPModule> {
public:
    /// Whether the module's store connection is ready.
    bool Initialized() const { return Module->Initialized(); }
    /// The module's events.
    std::shared_ptr<IAPListener> Listener() const { return Module->GetListener(); }

    /// The caller hears the result first (when it gave a callback); a Succeed result is then
    /// logged as a purchase, with the product's metadata as the module has it at that moment.
    /// Runs on the thread the module reports on.
    void Purchase(IAPProduct product, IAPModule::PurchaseCallback callback);
    /// Restores earlier purchases; callback gets whether that succeeded.
    void Restore(std::function<void(bool)> callback) { Module->Restore(std::move(callback)); }
    /// The product's store information as the module has it.
    IAPMetadata GetMetadata(IAPProduct product) const { return Module->GetMetadata(product); }
    /// Consumes every owned product (a debugging aid for test accounts).
    void Debug_ConsumeAllProducts() { Module->Debug_ConsumeAllProducts(); }

private:
    // Made only by the base's Initialize, so that every instance is initialised.
    friend class ManagerBase<IAPManager>;
    IAPManager() = default;
};

}  // namespace Vantrel
