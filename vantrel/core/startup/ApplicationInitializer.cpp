#include "vantrel/core/startup/ApplicationInitializer.h"

#include "vantrel/ads/AdManager.h"
#include "vantrel/ads/MAXAdsModule.h"
#include "vantrel/analytics/AdjustModule.h"
#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/analytics/FirebaseAnalyticsModule.h"
#include "vantrel/analytics/TrackingManager.h"
#include "vantrel/core/ServiceFailures.h"
#include "vantrel/engine/Runtime.h"

namespace Vantrel {

void ApplicationInitializer::Initialize() {
    Engine::ApplicationSettings& app = Engine::Runtime::Require().Application();
    app.vSyncCount = 0;
    app.targetFrameRate = 60;
    app.multiTouchEnabled = false;
    // The services that must exist from the first frame start here, in this order:
    // advertising, analytics, attribution. The ad manager waits for the consent decision
    // before it initialises its module and itself. One that fails is reported and does not
    // keep the next from starting.
    const auto start = [](const char* service, auto initialize) {
        try {
            initialize();
        } catch (...) {
            ServiceFailures::Report(service, CurrentExceptionMessage());
        }
    };
    start("AdManager", [] { ModuleManagerBase<AdManager, AdModule>::Initialize<MAXAdsModule>(); });
    start("AnalyticsManager", [] {
        MultiModuleManagerBase<AnalyticsManager,
                               AnalyticsModule>::Initialize<FirebaseAnalyticsModule>();
    });
    start("TrackingManager", [] {
        MultiModuleManagerBase<TrackingManager, TrackingModule>::Initialize<AdjustModule>();
    });
}

}  // namespace Vantrel
