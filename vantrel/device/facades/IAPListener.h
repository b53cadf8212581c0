#pragma once
/// @class Vantrel::IAPListener
/// IAPListener: the events of a purchase module. Subscribing and unsubscribing are safe from
/// any thread; handlers run in subscription order on the raising thread.

#include <string>

#include "vantrel/device/facades/IAPProduct.h"
#include "vantrel/device/facades/IAPResult.h"
#include "vantrel/engine/base/Event.h"

namespace Vantrel {

class IAPListener {
public:
    Engine::OwnedEvent<IAPListener> OnInitialized;  ///< the store connection is ready
    /// The store connection failed, with the reason.
    Engine::OwnedEvent<IAPListener, const std::string&> OnFailedToInitialize;
    /// A purchase ended, with the product and the result.
    Engine::OwnedEvent<IAPListener, IAPProduct, IAPResult> OnPurchased;

    /// Raises OnInitialized; for the owning module.
    void InvokeInitialized() { OnInitialized.Invoke(); }
    /// Raises OnFailedToInitialize; for the owning module.
    void InvokeFailedToInitialize(const std::string& error) { OnFailedToInitialize.Invoke(error); }
    /// Raises OnPurchased; for the owning module.
    void InvokePurchased(IAPProduct product, IAPResult result) {
        OnPurchased.Invoke(product, result);
    }
};

}  // namespace Vantrel
