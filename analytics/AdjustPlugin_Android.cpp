/*
 * Connects the engine to the Adjust SDK through static Java calls: one registers a Java proxy
 * whose attribution callback runs the conversion handler, the other switches the SDK on or off.
 */
#include "analytics/AdjustPlugin_Android.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/java/JavaObject.h"

namespace Vantrel {

using Engine::Java::JavaObject;

AdjustPlugin_Android::AdjustAttributionChangedListener::AdjustAttributionChangedListener(
    TrackingModule::ConversionHandler action)
    : JavaProxy(std::string(ListenerInterfaceName)),
      onAttributionChangedAction(std::move(action)) {}

Engine::Java::JavaValue AdjustPlugin_Android::AdjustAttributionChangedListener::Invoke(
    const std::string& method, const Engine::Java::JavaArguments& args) {
    // A Java null reaches the handler as nullopt, so it stays distinct from an empty string. Other
    // method names, or an empty handler, do nothing.
    if (method == "onAttributionChanged" && onAttributionChangedAction)
        onAttributionChangedAction(args.At(0).IsNull()
                                       ? std::nullopt
                                       : std::optional<std::string>(args.Get<std::string>(0)));
    return {};
}

void AdjustPlugin_Android::SetOnConversion(TrackingModule::ConversionHandler onConversion) {
    // Each call makes a new proxy that owns its handler.
    auto listener = std::make_shared<AdjustAttributionChangedListener>(std::move(onConversion));
    JavaObject::CallStatic(AdjustActivityClassName, "registerOnAttributionChangedListener",
                           listener);
}

void AdjustPlugin_Android::SetPrivacyStatus(bool status) {
    JavaObject::CallStatic(AdjustClassName, "setEnabled", status);
}

}  // namespace Vantrel
