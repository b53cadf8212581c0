/*
 * Wraps the caller's purchase callback in one that also feeds analytics, then hands it to the
 * module.
 */
#include "vantrel/device/facades/IAPManager.h"

#include <utility>

#include "vantrel/analytics/AnalyticsManager.h"

namespace Vantrel {

void IAPManager::Purchase(IAPProduct product, IAPModule::PurchaseCallback callback) {
    IAPModule* module = Module;
    Module->Purchase(product, [module, callback = std::move(callback)](IAPProduct p, IAPResult r) {
        if (callback)
            callback(p, r);
        if (r != IAPResult::Succeed)
            return;
        // With no AnalyticsManager instance, the purchase simply goes unlogged.
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->LogPurchase(module->GetMetadata(p));
    });
}

}  // namespace Vantrel
