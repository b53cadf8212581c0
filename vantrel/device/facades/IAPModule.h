#pragma once
/// @class Vantrel::IAPModule
/// IAPModule: a purchase back end of IAPManager. It learns no consent decision.

#include <functional>
#include <memory>

#include "vantrel/core/ManagerModule.h"
#include "vantrel/device/facades/IAPListener.h"
#include "vantrel/device/IAPMetadata.h"
#include "vantrel/device/facades/IAPProduct.h"
#include "vantrel/device/facades/IAPResult.h"

namespace Vantrel {

class IAPModule : public ManagerModule {
public:
    using PurchaseCallback = std::function<void(IAPProduct, IAPResult)>;

    virtual bool Initialized() const = 0;
    /// Calls callback once with the product and how the purchase ended.
    virtual void Purchase(IAPProduct product, PurchaseCallback callback) = 0;
    virtual void Restore(std::function<void(bool)> callback) = 0;
    virtual void Debug_ConsumeAllProducts() = 0;
    virtual IAPMetadata GetMetadata(IAPProduct product) = 0;
    virtual std::shared_ptr<IAPListener> GetListener() = 0;
};

}  // namespace Vantrel
