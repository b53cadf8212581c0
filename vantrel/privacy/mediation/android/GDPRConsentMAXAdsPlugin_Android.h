#pragma once
// GDPRConsentMAXAdsPlugin_Android: the mediation SDK's own consent dialog, through the Java
// bridge. When the SDK reports the dialog closed (on its thread), the SDK's stored consent
// decides the outcome, which reaches onComplete on the main thread.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "vantrel/engine/java/JavaProxy.h"
#include "vantrel/privacy/mediation/GDPRConsentMAXAdsPlugin.h"

namespace Vantrel {

class GDPRConsentMAXAdsPlugin_Android final : public GDPRConsentMAXAdsPlugin {
public:
    static constexpr std::string_view ListenerInterfaceName =
        "com.applovin.sdk.AppLovinUserService$OnConsentDialogDismissListener";
    static constexpr std::string_view PrivacySettingsClassName =
        "com.applovin.sdk.AppLovinPrivacySettings";

    // The listener handed to "showConsentDialog". Its action runs on the first "onDismiss"
    // only: the SDK may report a dismissal more than once.
    class OnConsentDialogDismissListener final : public Engine::Java::JavaProxy {
    public:
        explicit OnConsentDialogDismissListener(std::function<void()> onDismissAction);

    protected:
        Engine::Java::JavaValue Invoke(const std::string& method,
                                       const Engine::Java::JavaArguments& args) override;

    private:
        std::mutex mutex;
        std::function<void()> onDismissAction;  // cleared once taken
    };

    // Main thread. When the SDK cannot show the dialog (or its consent cannot be read after
    // it), the outcome is None: nothing counts as the user's answer, and a later launch asks
    // again.
    void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) override;

    // On the SDK's thread, after a dismissal: Allowed when the SDK holds the user's consent,
    // Rejected when it does not, None when the SDK cannot be asked.
    static PrivacyStatus ReadDialogOutcome();
};

}  // namespace Vantrel
