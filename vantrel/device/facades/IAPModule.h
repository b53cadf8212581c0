#pragma once
/// @class Vantrel::IAPModule
/// IAPModule: a purchase back end of IAPManager. It learns no consent decision. IAPManager
/// calls it on the thread the game called from; results and listener events come on the
/// thread the store reports on.

#include <functional>
#include <memory>

#include "vantrel/core/ManagerModule.h"
#include "vantrel/device/IAPMetadata.h"
#include "vantrel/device/facades/IAPListener.h"
#include "vantrel/device/facades/IAPProduct.h"
#include "vantrel/device/facades/IAPResult.h"

namespace Vantrel {

class IAPModule : public ManagerModule {
public:
    /// Gets the product and how its purchase ended.
    using PurchaseCallback = std::function<void(IAPProduct, IAPResult)>;

    /// Whether the store connection is ready.
    virtual bool Initialized() const = 0;
    /// Calls callback once with the product and how the purchase ended.
    virtual void Purchase(IAPProduct product, PurchaseCallback callback) = 0;
    /// Restores earlier purchases; callback gets whether that succeeded.
    virtual void Restore(std::function<void(bool)> callback) = 0;
    /// Consumes every owned product (a debugging aid for test accounts).
    virtual void Debug_ConsumeAllProducts() = 0;
    /// The product's store information.
    virtual IAPMetadata GetMetadata(IAPProduct product) = 0;
    /// The module's events.
    virtual std::shared_ptr<IAPListener> GetListener() = 0;
};

}  // namespace Vantrel
