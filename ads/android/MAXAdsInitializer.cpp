#include "ads/android/MAXAdsInitializer.h"

#include <stdexcept>
#include <utility>

#include "ads/android/MAXAdsInitializerPlugin_Stub.h"
#include "ads/android/MAXAdsModuleBehaviour.h"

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

// The platform's plugin. This is the one place where the choice is made.
// TODO(android ad bridge): take MAXAdsInitializerPlugin_Android when
// Engine::Java::HasCurrentActivity() (a Java VM runs and the player has an activity); the stub
// serves every other platform.
std::unique_ptr<MAXAdsInitializerPlugin> createPlatformPlugin() {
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
