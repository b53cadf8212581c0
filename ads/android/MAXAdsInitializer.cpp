#include "ads/android/MAXAdsInitializer.h"

#include <stdexcept>
#include <utility>

#include "ads/android/MAXAdsInitializerPlugin_Android.h"
#include "ads/android/MAXAdsInitializerPlugin_Stub.h"
#include "ads/android/MAXAdsModuleBehaviour.h"
#include "engine/EngineLog.h"
#include "engine/java/JavaVm.h"

namespace Vantrel {
namespace {

struct InitializerState {
    std::unique_ptr<MAXAdsInitializerPlugin> plugin;
    bool initializeStarted = false;
};

InitializerState& state() {
    static auto* s = new InitializerState();  // process-wide, never destroyed
    return *s;
}

// The platform's plugin. This is the one place where the choice is made: the Android plugin
// whenever a Java VM runs and the player has an activity (a device, or the simulated one);
// the stub everywhere else, with a warning when a VM runs without an activity.
std::unique_ptr<MAXAdsInitializerPlugin> createPlatformPlugin() {
    if (Engine::Java::HasCurrentActivity())
        return std::make_unique<MAXAdsInitializerPlugin_Android>();
    if (Engine::Java::IsVmRunning()) {
        Engine::EngineLog::Warning(
            "MAXAdsInitializer: a Java VM runs but the player has no current activity; the "
            "mediation SDK is not started (MAXAdsInitializerPlugin_Stub)");
    }
    return std::make_unique<MAXAdsInitializerPlugin_Stub>();
}

}  // namespace

MAXAdsInitializerPlugin& MAXAdsInitializer::plugin() {
    InitializerState& s = state();
    if (!s.plugin)
        s.plugin = createPlatformPlugin();
    return *s.plugin;
}

void MAXAdsInitializer::UsePlugin(std::unique_ptr<MAXAdsInitializerPlugin> plugin) {
    if (!plugin)
        throw std::invalid_argument("MAXAdsInitializer::UsePlugin: the plugin is null");
    InitializerState& s = state();
    if (s.plugin) {
        throw std::logic_error(
            "MAXAdsInitializer::UsePlugin: the facade already works through a plugin");
    }
    s.plugin = std::move(plugin);
}

void MAXAdsInitializer::Initialize() {
    InitializerState& s = state();
    if (s.initializeStarted)
        return;
    MAXAdsModuleBehaviour::Initialize();
    s.initializeStarted = true;
    plugin().Initialize();
}

void MAXAdsInitializer::InvokeAfterInitialize(std::function<void()> action) {
    plugin().InvokeAfterInitialize(std::move(action));
}

bool MAXAdsInitializer::IsInitialized() {
    return plugin().IsInitialized();
}

EEAStatus MAXAdsInitializer::GetEEAStatus() {
    return plugin().GetEEAStatus();
}

bool MAXAdsInitializer::InitializeStarted() {
    return state().initializeStarted;
}

}  // namespace Vantrel
