/*
 * Passes a conversion handler on to an attribution plugin, which is the stub unless the second
 * constructor is given another one to own.
 */
#include "analytics/AdjustModule.h"

#include <utility>

#include "analytics/AdjustPlugin_Stub.h"

namespace Vantrel {

namespace {

std::unique_ptr<AdjustPlugin> platformPlugin() {
    return std::make_unique<AdjustPlugin_Stub>();
}

}  // namespace

AdjustModule::AdjustModule() : plugin(platformPlugin()) {}

AdjustModule::AdjustModule(std::unique_ptr<AdjustPlugin> plugin) : plugin(std::move(plugin)) {}

void AdjustModule::SetOnConversion(ConversionHandler onConversion) {
    plugin->SetOnConversion(std::move(onConversion));
}

}  // namespace Vantrel
