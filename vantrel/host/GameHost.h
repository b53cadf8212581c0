#pragma once
/// @file
/// GameHost: how a game starts and drives the kit from its own loop. The game thread makes one
/// GameHost (it becomes the runtime's main thread), calls Tick once per frame and ends the loop
/// when Tick returns false. On Android the Activity forwards its lifecycle through the Java class
/// com.vantrel.host.VantrelHost; those calls only leave a note for the game thread, which applies
/// them at its next Tick, so the UI thread never waits for the game.
///
///     // the game's JNI_OnLoad:            return Vantrel::Host::AttachVm(vm);
///     // the game thread:
///     Vantrel::Host::GameHost host({});    // the current activity, its files folder and package
///     while (host.Tick(frameSeconds)) { /* the game's frame */ }

#include <jni.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "vantrel/core/startup/KitStartup.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/Platform.h"
#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/engine/storage/AssetSource.h"

namespace Vantrel::Host {

/// The Java class the Activity calls from its lifecycle callbacks.
inline constexpr std::string_view kHostClassName = "com.vantrel.host.VantrelHost";

/// Hands the kit the VM that loaded the game's library: installs the Java bridge and binds the
/// natives of com.vantrel.host.VantrelHost. Call it from the game's JNI_OnLoad (on the thread
/// that loads the library) and return what it returns; JNI_ERR when the kit's Java classes are
/// not in the app (System.loadLibrary then fails with that message in the log).
jint AttachVm(JavaVM* vm) noexcept;

/// What a game gives the kit it starts; every member may stay empty on Android.
struct HostOptions {
    /// The activity the game runs in; null: the engine player's current activity, which
    /// VantrelHost.onCreate sets.
    Engine::Java::JavaObject activity;
    /// Where the kit keeps its files; empty: the activity's getFilesDir().
    std::filesystem::path dataDirectory;
    /// The asset files; null: the folder assetRoot when it is set, else the activity's package
    /// (its AssetManager).
    std::shared_ptr<const Engine::AssetSource> assetSource;
    /// A folder of asset files (a desktop game, tests); used when assetSource is null.
    std::filesystem::path assetRoot;
    /// Run before the kit's own start-up entries.
    std::vector<Engine::StartupHook> startupHooks;
    /// Passed to the runtime as it is (a virtual UTC clock for tests).
    std::optional<std::int64_t> virtualUtcStartTicks;
    /// Passed to the runtime as it is (the app's cache folder, version, language...).
    Engine::PlatformOptions platform;
    /// Passed to the runtime as it is: AudioOutputChoice::Device plays on AudioTrack on Android
    /// (SDL2 on the desktop).
    Engine::AudioOutputChoice audioOutput = Engine::AudioOutputChoice::Null;
};

/// The kit in a game that links it: one per process, on the game thread.
class GameHost {
public:
    /// On the game thread: resolves the activity, the data folder and the assets, makes the
    /// Engine::Runtime with the kit's start-up entries and starts it (StartKit: the kit's
    /// services come up here; StartResult() tells which could not). Throws std::logic_error
    /// when a runtime already lives in this process, std::invalid_argument when there is
    /// neither an activity nor a data folder, and Engine::Java::JavaException when the
    /// activity's calls fail.
    explicit GameHost(HostOptions options);
    /// Quits the runtime (saving the store) if the game did not.
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// The runtime the host made.
    Engine::Runtime& Runtime() { return *runtime; }
    /// The data folder the kit uses (the activity's files folder unless one was given).
    const std::filesystem::path& DataDirectory() const { return dataDirectory; }
    /// What the kit's start found: the services that could not start, with their reasons.
    const KitStartResult& StartResult() const { return startResult; }

    /// Applies what the Activity posted since the last frame (pause, resume, focus, destroy),
    /// then runs one frame of `realDeltaSeconds`. Returns false, without a frame, once the app
    /// has quit. Game thread only.
    bool Tick(double realDeltaSeconds);

    /// Pauses the runtime (the app went to the background); pausing a paused one does nothing.
    /// Game thread, as the other lifecycle calls.
    void Pause();
    /// Resumes a paused runtime; resuming a running one does nothing.
    void Resume();
    /// Notes whether the game's window has the focus.
    void SetFocus(bool focused);
    /// Quits the runtime (every service hears it, the store is saved); quitting twice does
    /// nothing.
    void Quit();

    /// Whether the runtime is paused.
    bool Paused() const { return paused; }
    /// Whether the window has the focus (as last noted).
    bool HasFocus() const { return focused; }
    /// Whether the runtime has quit.
    bool HasQuit() const;

    /// Applies the posted lifecycle notes without a frame (Tick does it first).
    void ApplyPostedLifecycle();

private:
    std::filesystem::path dataDirectory;
    std::unique_ptr<Engine::Runtime> runtime;
    KitStartResult startResult;
    bool paused = false;
    bool focused = true;
};

}  // namespace Vantrel::Host
