#pragma once
/// @class Vantrel::AdManager
/// AdManager: the game's one entry point to advertising (banners, interstitials, rewarded
/// videos, each by placement). It drives one ad module and adds what a game needs around it:
/// nothing reaches the network before the consent decision (banner requests are remembered
/// per placement and replayed, other requests refused at once); kinds and placements can be
/// switched off and on; interstitials keep a minimum interval on the UTC clock; the music
/// pauses during full-screen ads; impressions and clicks go to analytics.
///
/// Main thread, except the analytics handlers, which run on the thread that raises the
/// opening and click events (the SDK's, with the mediation module).

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "vantrel/ads/AdListener.h"
#include "vantrel/ads/AdModule.h"
#include "vantrel/ads/VideoAdListener.h"
#include "vantrel/core/AdType.h"
#include "vantrel/core/AdUnitConfig.h"
#include "vantrel/core/BannerAdPosition.h"
#include "vantrel/core/ManagerBase.h"
#include "vantrel/core/category/AdCategory.h"
#include "vantrel/engine/render/Color.h"

namespace Vantrel {

// Why an interstitial cannot be shown now (AdManager::CheckInterstitial).
enum class InterstitialRefusal : std::int32_t {
    None = 0,                ///< it can be shown
    NotInitialized = 1,      ///< consent not decided yet, or the ad module failed to start
    TypeDisabled = 2,        ///< DisableAds({AdType::Interstitial})
    PlacementDisabled = 3,   ///< DisableAds({category})
    IntervalNotElapsed = 4,  ///< the minimum interval since the last restart has not passed
    NotLoaded = 5,           ///< the placement has no loaded ad
};

/// The answer of AdManager::CheckInterstitial.
struct InterstitialCheck {
    /// Why it cannot be shown; None when it can.
    InterstitialRefusal refusal = InterstitialRefusal::None;
    /// With IntervalNotElapsed: the seconds until the interval has passed (UTC clock).
    double secondsLeft = 0;

    /// Whether nothing refuses the show.
    bool CanShow() const { return refusal == InterstitialRefusal::None; }
    /// "can be shown", or why not: "the interval has not elapsed (12.5 s left)".
    std::string ToString() const;
};

class AdManager final : public ModuleManagerBase<AdManager, AdModule> {
public:
    /// Which kind of position request came last for a waiting banner.
    enum class WaitingBannerPositionType : std::int32_t {
        None = 0,
        PositionAlignment = 1,
        PositionXY = 2
    };

    /// What a placement asked for before initialisation, replayed once consent is known.
    class WaitingBannerStatus {
    public:
        bool IsLoad = false;                  ///< a load was asked for
        bool IsShow = false;                  ///< the banner is to be visible
        bool IsShowBack = false;              ///< the view behind the banner is to be visible
        Engine::Color BackColor{0, 0, 0, 0};  ///< the colour of that view
        AdLoadCallback LoadCallback;          ///< the latest load request's
        /// Which position request came last.
        WaitingBannerPositionType PositionType = WaitingBannerPositionType::None;
        /// The alignment, for PositionAlignment.
        BannerAdPosition Position = BannerAdPosition::Top;
        std::int32_t x = 0;  ///< the left edge in density-independent pixels, for PositionXY
        std::int32_t y = 0;  ///< the top edge in density-independent pixels, for PositionXY
    };

    /// The events of every placement of each kind; the game subscribes to them.
    AdListener BannerAdListener;
    AdListener InterstitialAdListener;           ///< interstitial events
    VideoAdListener RewardBasedVideoAdListener;  ///< rewarded-video events, the reward included

    /// Requests the banner of `category`. Before the consent decision the request is remembered
    /// and replayed then (a later request's onLoaded replaces an earlier one's); onLoaded (may
    /// be empty) gets whether it loaded, on the SDK's thread with the mediation module. Ignored,
    /// onLoaded not called, while banners or the placement are disabled.
    void LoadBannerAd(AdCategory category, AdLoadCallback onLoaded = {});
    /// Makes the banner visible (remembered before initialisation); refused while banners or
    /// the placement are disabled.
    void ShowBannerAd(AdCategory category);
    /// Hides the banner, keeping it loaded (remembered before initialisation).
    void HideBannerAd(AdCategory category);
    /// Aligns the banner on the screen (remembered before initialisation).
    void SetBannerAdPosition(AdCategory category, BannerAdPosition position);
    /// Puts the banner's top-left corner at (x, y) density-independent pixels (remembered
    /// before initialisation).
    void SetBannerAdPosition(AdCategory category, std::int32_t x, std::int32_t y);
    /// With the colour of the last accepted coloured request (white at first).
    void ShowBannerBack(AdCategory category);
    /// Shows a plain view of `color` behind the banner and keeps the colour for later requests.
    void ShowBannerBack(AdCategory category, const Engine::Color& color);
    /// Hides the view behind the banner.
    void HideBannerBack(AdCategory category);

    /// Requests an interstitial. Before initialisation, or while disabled, onLoaded gets
    /// (category, false) at once; otherwise on the SDK's thread with the mediation module.
    void LoadInterstitialAd(AdCategory category, AdLoadCallback onLoaded = {});
    /// Shows the placement's loaded interstitial; onClosed(category, false) at once when
    /// CheckInterstitial refuses (the reason goes to the engine log at info level).
    void ShowInterstitial(AdCategory category, AdShowCallback onClosed = {});
    /// Whether ShowInterstitial would show the placement now, and why not. The checks run in
    /// this order: initialised, kind enabled, placement enabled, interval elapsed (on the UTC
    /// clock: the first interval runs from initialisation, and each closed interstitial, or
    /// rewarded video when the configuration says so, restarts it), an ad loaded.
    InterstitialCheck CheckInterstitial(AdCategory category);
    /// Whether the placement has a loaded interstitial (whatever else would refuse the show).
    bool IsInterstitialAdLoaded(AdCategory category);

    /// Requests a rewarded video; as LoadInterstitialAd.
    void LoadRewardBasedVideoAd(AdCategory category, AdLoadCallback onLoaded = {});
    /// Shows a rewarded video when one is loaded and the kind and placement are enabled (no
    /// interval applies); onClosed gets (category, shown, rewarded), as ShowInterstitial.
    void ShowRewardBasedVideoAd(AdCategory category, VideoAdShowCallback onClosed = {});
    /// Whether a rewarded video is loaded (false before initialisation).
    bool IsRewardBasedVideoAdLoaded(AdCategory category);

    /// Disabling makes later requests of the kind or placement refused and hides banners; it
    /// cancels nothing already under way. Enabling shows nothing again.
    void DisableAds(const std::vector<AdType>& types);
    /// Switches placements off, as DisableAds for kinds.
    void DisableAds(const std::vector<AdCategory>& categories);
    /// Switches kinds back on; what they hid stays hidden until asked for again.
    void EnableAds(const std::vector<AdType>& types);
    /// Switches placements back on, as EnableAds for kinds.
    void EnableAds(const std::vector<AdCategory>& categories);

    /// Any time, also before initialisation.
    glm::ivec2 GetBannerViewSize(AdCategory category);
    /// The configured unit once initialised; nothing before.
    [[nodiscard]] std::optional<AdUnitConfig> GetAdUnitConfig(AdCategory category);

    /// Restarts the interstitial interval now.
    void UpdateInterstitialIntervalTime();

    void OnInitialize() override;

    /// Whether the consent decision has arrived and the manager has initialised.
    bool IsInitialized() const { return initialized; }

protected:
    /// Only registers for the consent decision: the module's and the manager's initialisation
    /// run when it arrives.
    void init() override;

private:
    friend class ManagerBase<AdManager>;
    AdManager();

    // The manager's own gates of an interstitial show (all of CheckInterstitial but the load).
    InterstitialCheck canShowInterstitialAd(AdCategory category);
    bool canShowRewardedVideolAd(AdCategory category);
    WaitingBannerStatus& GetCurrentWaitingBannerStatus(AdCategory category);
    // Whether requests of the kind, or of the placement, are switched off.
    bool disabled(AdType type, AdCategory category) const;
    void replayWaitingBanners();

    bool initialized = false;
    std::set<AdType> disableAdTypes;
    std::set<AdCategory> disableAdCategories;
    std::int64_t prevAdShowTime = 0;  // UTC ticks at the last restart of the interval
    Engine::Color bannerBackColor{1, 1, 1, 1};
    // In the order in which the placements first got a record.
    std::vector<std::pair<AdCategory, WaitingBannerStatus>> waitingBannerStatusDict;
};

}  // namespace Vantrel
