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
    Engine::OwnedEvent<IAPListener> OnInitialized;
    Engine::OwnedEvent<IAPListener, const std::string&> OnFailedToInitialize;
    Engine::OwnedEvent<IAPListener, IAPProduct, IAPResult> OnPurchased;

    void InvokeInitialized() { OnInitialized.Invoke(); }
    void InvokeFailedToInitialize(const std::string& error) { OnFailedToInitialize.Invoke(error); }
    void InvokePurchased(IAPProduct product, IAPResult result) {
        OnPurchased.Invoke(product, result);
    }
};

}  // namespace Vantrel
