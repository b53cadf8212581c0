#pragma once
/// @class Vantrel::AdjustModule
/// AdjustModule: the app's attribution back end over the Adjust SDK and the app's own
/// AdjustActivity bridge class: AdjustPlugin_Android when the runtime has a Java VM and an
/// activity, AdjustPlugin_Stub otherwise.

#include <memory>

#include "vantrel/analytics/AdjustPlugin.h"
#include "vantrel/analytics/TrackingModule.h"

namespace Vantrel {

class AdjustModule final : public TrackingModule {
public:
    AdjustModule();
    /// A module over the given plugin (for hosts and tests that bring their own).
    explicit AdjustModule(std::unique_ptr<AdjustPlugin> plugin);

    void OnInitialize() override { plugin->OnInitialize(); }
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool status) override { plugin->SetPrivacyStatus(status); }
    /// Hands the handler to the plugin; it runs on the SDK's thread.
    void SetOnConversion(ConversionHandler onConversion) override;

    /// The plugin the module chose.
    AdjustPlugin& Plugin() const { return *plugin; }

private:
    std::unique_ptr<AdjustPlugin> plugin;
};

}  // namespace Vantrel
