/*
 * Reports from inside Initialize, so OnInitialized runs before it returns.
 */
#include "vantrel/mediation/stub/MAXAdsInitializerPlugin_Stub.h"

namespace Vantrel {

void MAXAdsInitializerPlugin_Stub::Initialize() {
    OnInitialized(EEAStatus::None);
}

}  // namespace Vantrel
