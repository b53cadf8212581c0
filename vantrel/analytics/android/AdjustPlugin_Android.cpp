/*
 * Switches the Adjust SDK on or off with consent and turns its Java attribution callback into a
 * call of the conversion handler, which travels inside a Java proxy registered with the app's
 * bridge class.
 */
#include "vantrel/analytics/android/AdjustPlugin_Android.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel {

using Engine::Java::JavaObject;

AdjustPlugin_Android::AdjustAttributionChangedListener::AdjustAttributionChangedListener(
    TrackingModule::ConversionHandler action)
    : JavaProxy(std::string(ListenerInterfaceName)),
      onAttributionChangedAction(std::move(action)) {}

Engine::Java::JavaValue AdjustPlugin_Android::AdjustAttributionChangedListener::Invoke(
    const std::string& method, const Engine::Java::JavaArguments& args) {
    // Any other method name, or an empty handler, falls through to the empty return value; calling
    // an empty std::function would throw.
    if (method == "onAttributionChanged" && onAttributionChangedAction) {
        // Runs on Adjust's thread: a failure thrown back into the SDK would end the app.
        try {
            // The null test comes before the string is read: a Java null becomes nullopt, while
            // "x" becomes an optional holding "x".
            onAttributionChangedAction(args.At(0).IsNull()
                                           ? std::nullopt
                                           : std::optional<std::string>(args.Get<std::string>(0)));
        } catch (const std::exception& e) {
            Engine::EngineLog::Error(
                std::string("AdjustPlugin_Android: the attribution handler failed: ") + e.what());
        }
    }
    return {};
}

void AdjustPlugin_Android::SetOnConversion(TrackingModule::ConversionHandler onConversion) {
    // The listener owns the handler from here on.
    auto listener = std::make_shared<AdjustAttributionChangedListener>(std::move(onConversion));
    JavaObject::CallStatic(AdjustActivityClassName, "registerOnAttributionChangedListener",
                           listener);
}

void AdjustPlugin_Android::SetPrivacyStatus(bool status) {
    JavaObject::CallStatic(AdjustClassName, "setEnabled", status);
}

}  // namespace Vantrel
