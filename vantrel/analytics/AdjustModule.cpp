/*
 * Picks the attribution plugin once, while the module is constructed, and from then on passes
 * calls to it, so the choice cannot change during the module's life.
 */
#include "vantrel/analytics/AdjustModule.h"

#include <mutex>
#include <utility>

#include "vantrel/analytics/android/AdjustPlugin_Android.h"
#include "vantrel/analytics/stub/AdjustPlugin_Stub.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel {

namespace {

std::unique_ptr<AdjustPlugin> platformPlugin() {
    if (Engine::Java::TakesAndroidPlugin("AdjustModule",
                                         "attribution calls go to AdjustPlugin_Stub"))
        return std::make_unique<AdjustPlugin_Android>();
    return std::make_unique<AdjustPlugin_Stub>();
}

}  // namespace

AdjustModule::AdjustModule() : plugin(platformPlugin()) {}

// The plugin must not be null: SetOnConversion and the header's forwarding methods dereference it
// unchecked.
AdjustModule::AdjustModule(std::unique_ptr<AdjustPlugin> plugin) : plugin(std::move(plugin)) {}

void AdjustModule::SetOnConversion(ConversionHandler onConversion) {
    plugin->SetOnConversion(std::move(onConversion));
}

}  // namespace Vantrel
