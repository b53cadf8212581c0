#pragma once
/// @class Vantrel::MAXAdsInitializerPlugin
/// MAXAdsInitializerPlugin: the platform half of the mediation SDK's start. A subclass starts
/// the SDK in Initialize and reports its end, from whatever thread the SDK uses, through
/// OnInitialized; the base keeps the actions that wait for that report and runs them on the
/// main thread.

#include <atomic>
#include <functional>
#include <vector>

#include "vantrel/core/EEAStatus.h"

namespace Vantrel {

class MAXAdsInitializerPlugin {
public:
    /// Work that waits for the SDK.
    using Action = std::function<void()>;

    virtual ~MAXAdsInitializerPlugin() = default;
    MAXAdsInitializerPlugin(const MAXAdsInitializerPlugin&) = delete;
    MAXAdsInitializerPlugin& operator=(const MAXAdsInitializerPlugin&) = delete;

    /// Starts the SDK; called once, on the main thread.
    virtual void Initialize() {}

    /// Main thread. Runs the action at once once the SDK has reported; until then queues it
    /// for the main-thread drain that follows the report.
    void InvokeAfterInitialize(Action action);

    /// Any thread. A reader that sees true also sees the reported status.
    bool IsInitialized() const { return initialized.load(std::memory_order_acquire); }

    /// The status the SDK reported; None until it has.
    EEAStatus GetEEAStatus() const;

protected:
    MAXAdsInitializerPlugin() = default;

    /// For subclasses, from any thread: the SDK has finished initialising. The status is
    /// stored before the flag is published; the queued actions are handed to the main-thread
    /// dispatcher. Only the first report counts: the SDK reports once, and a second report
    /// must not rewrite a status that other threads may be reading.
    void OnInitialized(EEAStatus status);

private:
    void drainInitializedActions();

    std::atomic<bool> initialized{false};
    std::atomic<bool> reported{false};
    std::vector<Action> onInitializedActionList;  // main thread only
    EEAStatus eeaStatus = EEAStatus::None;        // written once, before initialized
};

}  // namespace Vantrel
