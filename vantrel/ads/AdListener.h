#pragma once
/// @class Vantrel::AdListener
/// AdListener: the events of every placement of one ad kind. The ad manager owns one per
/// kind for the life of the process and shares it by reference with its module; the game
/// subscribes to its events. Handlers run in subscription order, on the thread that raises
/// the event: with the mediation module, the close of an interstitial or a rewarded video
/// (and a full-screen ad's failure to display, reported as a close) comes on the main thread,
/// every other event on the SDK's thread. Subscribing and unsubscribing are safe from any
/// thread.

#include <string>

#include "vantrel/core/category/AdCategory.h"
#include "vantrel/engine/base/Event.h"

namespace Vantrel {

class AdListener {
public:
    AdListener() = default;
    virtual ~AdListener() = default;
    AdListener(const AdListener&) = delete;
    AdListener& operator=(const AdListener&) = delete;

    /// An ad of the placement finished loading.
    Engine::OwnedEvent<AdListener, AdCategory> OnAdLoaded;
    /// Loading failed; the message is a fixed text per ad kind.
    Engine::OwnedEvent<AdListener, AdCategory, const std::string&> OnAdFailedToLoad;
    /// The ad was displayed.
    Engine::OwnedEvent<AdListener, AdCategory> OnAdOpening;
    /// The ad was dismissed, or a full-screen ad failed to display.
    Engine::OwnedEvent<AdListener, AdCategory> OnAdClosed;
    /// The user clicked the ad.
    Engine::OwnedEvent<AdListener, AdCategory> OnAdLeavingApplication;

    /// Raises OnAdLoaded; for the module that owns the listener (the game only subscribes).
    void InvokeAdLoaded(AdCategory category) const { OnAdLoaded.Invoke(category); }
    /// Raises OnAdFailedToLoad; for the owning module.
    void InvokeAdFailedToLoad(AdCategory category, const std::string& message) const {
        OnAdFailedToLoad.Invoke(category, message);
    }
    /// Raises OnAdOpening; for the owning module.
    void InvokeAdOpening(AdCategory category) const { OnAdOpening.Invoke(category); }
    /// Raises OnAdClosed; for the owning module.
    void InvokeAdClosed(AdCategory category) const { OnAdClosed.Invoke(category); }
    /// Raises OnAdLeavingApplication; for the owning module.
    void InvokeAdLeavingApplication(AdCategory category) const {
        OnAdLeavingApplication.Invoke(category);
    }
};

}  // namespace Vantrel
