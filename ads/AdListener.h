#pragma once
// AdListener: the events of every placement of one ad kind. The ad manager owns one per
// kind for the life of the process and shares it by reference with its module; the game
// subscribes to its events. Handlers run in subscription order, on the thread that raises
// the event (for the mediation SDK: its own thread for most events).

#include <string>

#include "core/category/AdCategory.h"
#include "ads/ListenerEvent.h"

namespace Vantrel {

class AdListener {
public:
    AdListener() = default;
    virtual ~AdListener() = default;
    AdListener(const AdListener&) = delete;
    AdListener& operator=(const AdListener&) = delete;

    // An ad of the placement finished loading.
    ListenerEvent<AdListener, AdCategory> OnAdLoaded;
    // Loading failed; the message is a fixed text per ad kind.
    ListenerEvent<AdListener, AdCategory, const std::string&> OnAdFailedToLoad;
    // The ad was displayed.
    ListenerEvent<AdListener, AdCategory> OnAdOpening;
    // The ad was dismissed, or a full-screen ad failed to display.
    ListenerEvent<AdListener, AdCategory> OnAdClosed;
    // The user clicked the ad.
    ListenerEvent<AdListener, AdCategory> OnAdLeavingApplication;

    void InvokeAdLoaded(AdCategory category) const { OnAdLoaded.invoke(category); }
    void InvokeAdFailedToLoad(AdCategory category, const std::string& message) const {
        OnAdFailedToLoad.invoke(category, message);
    }
    void InvokeAdOpening(AdCategory category) const { OnAdOpening.invoke(category); }
    void InvokeAdClosed(AdCategory category) const { OnAdClosed.invoke(category); }
    void InvokeAdLeavingApplication(AdCategory category) const {
        OnAdLeavingApplication.invoke(category);
    }
};

}  // namespace Vantrel
