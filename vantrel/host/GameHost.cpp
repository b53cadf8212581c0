/*
 * Starts the kit around a single Engine::Runtime and drives it from the game thread. The
 * constructor fills the gaps in HostOptions from the activity, builds the runtime and runs
 * StartKit on it. Each Tick first applies the lifecycle notes taken from the mailbox, then runs a
 * frame unless the runtime has quit. Notes and direct calls go through the same Pause, Resume,
 * SetFocus and Quit.
 */
#include "vantrel/host/GameHost.h"

#include <stdexcept>
#include <utility>

#include "vantrel/engine/java/JavaVm.h"
#include "vantrel/host/android/PackageAssetSource.h"
#include "vantrel/host/internal/Lifecycle.h"

namespace Vantrel::Host {
namespace {

// Prefers the activity given in the options. The VM is checked before CurrentActivity is asked, so
// a process without a VM gets a null object, which the constructor accepts if a data folder was
// given.
Engine::Java::JavaObject activityOf(const HostOptions& options) {
    if (!options.activity.IsNull())
        return options.activity;
    if (Engine::Java::IsVmRunning())
        return Engine::Java::CurrentActivity();
    return {};
}

}  // namespace

GameHost::GameHost(HostOptions options) {
    if (Engine::Runtime::Current() != nullptr)
        throw std::logic_error(
            "a runtime already lives in this process (there is one per process)");
    const Engine::Java::JavaObject activity = activityOf(options);
    // Only an activity passed in is published; one found through CurrentActivity needs no write.
    if (!options.activity.IsNull())
        Engine::Java::JavaObject::SetStatic(Engine::Java::kPlayerClassName, "currentActivity",
                                            activity);

    Engine::RuntimeOptions ro;
    ro.dataDirectory = options.dataDirectory;
    if (ro.dataDirectory.empty()) {
        if (activity.IsNull()) {
            throw std::invalid_argument(
                "the kit needs a data folder: give one, or start it with an activity (its "
                "getFilesDir())");
        }
        ro.dataDirectory = activity.Call<Engine::Java::JavaObject>("getFilesDir")
                               .Call<std::string>("getAbsolutePath");
    }
    ro.assetRoot = options.assetRoot;
    ro.assetSource = options.assetSource;
    ro.audioOutput = options.audioOutput;
    // An explicit source or folder wins over the package. With neither of them and no activity,
    // both fields go to the runtime empty.
    if (!ro.assetSource && ro.assetRoot.empty() && !activity.IsNull())
        ro.assetSource = std::make_shared<PackageAssetSource>(activity);
    ro.startupHooks = std::move(options.startupHooks);
    for (Engine::StartupHook& hook : KitStartupHooks())
        ro.startupHooks.push_back(std::move(hook));
    ro.virtualUtcStartTicks = options.virtualUtcStartTicks;
    ro.platform = std::move(options.platform);
    // Copied before ro is moved into the runtime on the next line.
    dataDirectory = ro.dataDirectory;
    runtime = std::make_unique<Engine::Runtime>(std::move(ro));
    startResult = StartKit(*runtime);
}

GameHost::~GameHost() {
    if (runtime && !runtime->HasQuit()) {
        try {
            runtime->Quit();
        } catch (...) {
            // Destruction must not throw; the store keeps what was saved before.
        }
    }
}

bool GameHost::HasQuit() const {
    return runtime->HasQuit();
}

void GameHost::ApplyPostedLifecycle() {
    using detail::LifecycleEvent;
    // TakeLifecycle empties the mailbox before the first note is applied. After a Destroy, later
    // Pause or Resume notes in the batch do nothing, while focus notes still update the flag.
    for (const LifecycleEvent event : detail::TakeLifecycle()) {
        switch (event) {
            case LifecycleEvent::Pause:
                Pause();
                break;
            case LifecycleEvent::Resume:
                Resume();
                break;
            case LifecycleEvent::FocusGained:
                SetFocus(true);
                break;
            case LifecycleEvent::FocusLost:
                SetFocus(false);
                break;
            case LifecycleEvent::Destroy:
                Quit();
                break;
        }
    }
}

bool GameHost::Tick(double realDeltaSeconds) {
    ApplyPostedLifecycle();
    // Checked after the notes, since a Destroy among them has just quit the runtime. A paused host
    // still reaches runtime->Tick.
    if (runtime->HasQuit())
        return false;
    runtime->Tick(realDeltaSeconds);
    // A quit during the frame returns false from this same call, so the game's loop ends without
    // another Tick.
    return !runtime->HasQuit();
}

void GameHost::Pause() {
    if (paused || runtime->HasQuit())
        return;
    paused = true;
    runtime->Pause();
}

void GameHost::Resume() {
    if (!paused || runtime->HasQuit())
        return;
    paused = false;
    runtime->Resume();
}

// Only records the flag for HasFocus; the runtime is not told.
void GameHost::SetFocus(bool focus) {
    focused = focus;
}

void GameHost::Quit() {
    if (runtime->HasQuit())
        return;
    runtime->Quit();
}

}  // namespace Vantrel::Host
