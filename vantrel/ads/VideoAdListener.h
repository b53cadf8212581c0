#pragma once
/// @class Vantrel::VideoAdListener
/// VideoAdListener: the rewarded-video listener; it adds the reward to AdListener's events.
/// OnAdRewarded comes on the SDK's thread with the mediation module, before the close.

#include "vantrel/ads/AdListener.h"

namespace Vantrel {

class VideoAdListener : public AdListener {
public:
    VideoAdListener() = default;

    /// The user earned the reward of a rewarded video.
    Engine::OwnedEvent<VideoAdListener, AdCategory> OnAdRewarded;

    /// Raises OnAdRewarded; for the owning module.
    void InvokeAdRewarded(AdCategory category) const { OnAdRewarded.Invoke(category); }
};

}  // namespace Vantrel
