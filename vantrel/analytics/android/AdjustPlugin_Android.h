#pragma once
// AdjustPlugin_Android: Adjust through the Java bridge: the SDK's switch follows consent, and
// conversions come from the app's own bridge class AdjustActivity, on the SDK's thread.

#include <memory>
#include <string>
#include <string_view>

#include "vantrel/analytics/AdjustPlugin.h"
#include "vantrel/engine/java/JavaProxy.h"

namespace Vantrel {

class AdjustPlugin_Android final : public AdjustPlugin {
public:
    static constexpr std::string_view AdjustClassName = "com.adjust.sdk.Adjust";
    // The app's bridge class and its listener interface.
    static constexpr std::string_view AdjustActivityClassName = "com.vantrel.adjust.AdjustActivity";
    static constexpr std::string_view ListenerInterfaceName =
        "com.vantrel.adjust.AdjustAttributionChangedListener";

    // The listener handed to AdjustActivity; Java keeps it alive while it holds it.
    class AdjustAttributionChangedListener final : public Engine::Java::JavaProxy {
    public:
        explicit AdjustAttributionChangedListener(TrackingModule::ConversionHandler action);

    protected:
        Engine::Java::JavaValue Invoke(const std::string& method,
                                       const Engine::Java::JavaArguments& args) override;

    private:
        const TrackingModule::ConversionHandler onAttributionChangedAction;
    };

    // Starting the SDK is the app's own Java code's business.
    void OnInitialize() override {}
    void SetOnConversion(TrackingModule::ConversionHandler onConversion) override;
    void SetPrivacyStatus(bool status) override;
};

}  // namespace Vantrel
