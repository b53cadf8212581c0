#include "vantrel/mediation/MAXAdsInitializer.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "vantrel/mediation/android/MAXAdsInitializerPlugin_Android.h"
#include "vantrel/mediation/stub/MAXAdsInitializerPlugin_Stub.h"
#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel {
namespace {

struct InitializerState {
    // Made or installed once, under the lock, and never replaced: readers on any thread
    // take the published pointer.
    std::mutex lock;
    std::unique_ptr<MAXAdsInitializerPlugin> owned;
    std::atomic<MAXAdsInitializerPlugin*> plugin{nullptr};
    bool initializeStarted = false;  // main thread
};

InitializerState& state() {
    static auto* s = new InitializerState();  // process-wide, never destroyed
    return *s;
}

// The platform's plugin. This is the one place where the choice is made: the Android plugin
// whenever a Java VM runs and the player has an activity (a device, or the simulated one);
// the stub everywhere else, with a warning when a VM runs without an activity.
std::unique_ptr<MAXAdsInitializerPlugin> createPlatformPlugin() {
    if (Engine::Java::TakesAndroidPlugin(
            "MAXAdsInitializer", "the mediation SDK is not started (MAXAdsInitializerPlugin_Stub)"))
        return std::make_unique<MAXAdsInitializerPlugin_Android>();
    return std::make_unique<MAXAdsInitializerPlugin_Stub>();
}

}  // namespace

MAXAdsInitializerPlugin& MAXAdsInitializer::plugin() {
    InitializerState& s = state();
    if (MAXAdsInitializerPlugin* p = s.plugin.load(std::memory_order_acquire))
        return *p;
    std::lock_guard guard(s.lock);
    if (!s.owned) {
        s.owned = createPlatformPlugin();
        s.plugin.store(s.owned.get(), std::memory_order_release);
    }
    return *s.owned;
}

void MAXAdsInitializer::UsePlugin(std::unique_ptr<MAXAdsInitializerPlugin> plugin) {
    if (!plugin)
        throw std::invalid_argument("MAXAdsInitializer::UsePlugin: the plugin is null");
    InitializerState& s = state();
    std::lock_guard guard(s.lock);
    if (s.owned) {
        throw std::logic_error(
            "MAXAdsInitializer::UsePlugin: the facade already works through a plugin");
    }
    s.owned = std::move(plugin);
    s.plugin.store(s.owned.get(), std::memory_order_release);
}

void MAXAdsInitializer::Initialize() {
    // The dispatcher belongs to the current runtime: a runtime made after the SDK was started
    // needs one of its own, or the SDK's reports would find none. The SDK starts once per
    // process.
    MAXAdsModuleBehaviour::Initialize();
    InitializerState& s = state();
    if (s.initializeStarted)
        return;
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
