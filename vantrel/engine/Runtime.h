#pragma once
/// @class Vantrel::Engine::Runtime
/// Runtime: the game runtime of one process. Created once on the main thread with its
/// services, it runs the start-up hooks, then one frame per Tick: clocks, Start and Update of
/// behaviours, due routines, end-of-frame destruction. Pause, Resume and Quit deliver the
/// application lifecycle to every Behaviour.
///
/// Threads: the thread that creates the runtime is its main thread; Tick, Pause, Resume,
/// Quit, the scene, the clocks and the audio mixer belong to it. Current, Require, Id,
/// IsMainThread, Store and Assets may be called from any thread. Behaviours, routines and
/// quit listeners all run on the main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/engine/FrameWake.h"
#include "vantrel/engine/Routine.h"
#include "vantrel/engine/base/Platform.h"
#include "vantrel/engine/scene/Object.h"

namespace Vantrel::Engine {

class AssetSource;
class AudioMixer;
class Behaviour;
class Component;
class DataAssets;
class Input;
class Layers;
class MainThreadQueue;
class Object;
class SceneObject;
class Screen;
class SettingsStore;

/// A named step of the start-up, run once by Runtime::Start.
struct StartupHook {
    std::string name;           ///< for the engine log when it fails
    std::function<void()> run;  ///< the step; main thread
};

/// The usual start of a virtual UTC clock (tests, the session simulator):
/// 2026-01-01T00:00:00Z in 100-ns ticks since 0001-01-01.
inline constexpr std::int64_t kVirtualUtcStartTicks = 639028224000000000LL;

/// Where the runtime's sound goes.
enum class AudioOutputChoice {
    Null,    ///< nowhere: playback still advances with real time (tests, the simulator)
    Device,  ///< the platform's sound device: SDL2 on the desktop, AudioTrack on Android
};

/// What a host gives the runtime it creates.
struct RuntimeOptions {
    /// Where the app keeps its files (the settings store among them).
    std::filesystem::path dataDirectory;
    /// Where the data assets live: a folder of the file system ...
    std::filesystem::path assetRoot;
    /// ... or, when set, any other source of asset files (the app package on Android).
    std::shared_ptr<const AssetSource> assetSource;
    /// Run once, in this order, before the first scene.
    std::vector<StartupHook> startupHooks;
    /// When set, the UTC clock starts at these ticks and advances with the runtime's real
    /// time (a virtual clock); otherwise it is the system clock.
    std::optional<std::int64_t> virtualUtcStartTicks;
    /// The app's cache folder, version, package identifier, language and address opener.
    PlatformOptions platform;
    /// The mixer's output. A device that cannot be opened, or that fails later, leaves the
    /// sound discarded, with one warning in the engine log.
    AudioOutputChoice audioOutput = AudioOutputChoice::Null;
};

/// Application-wide settings that start-up code writes.
struct ApplicationSettings {
    int vSyncCount = 1;             ///< frames per display refresh (0: not tied to the display)
    int targetFrameRate = -1;       ///< -1: the platform's default
    bool multiTouchEnabled = true;  ///< whether several pointers are tracked at once
};

class Runtime {
public:
    /// Creates the process's runtime on the calling thread, which becomes its main thread.
    /// Throws std::logic_error while another runtime exists.
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The live runtime, or nullptr; Require throws std::logic_error when there is none.
    static Runtime* Current();
    /// The live runtime; std::logic_error when there is none. Any thread.
    static Runtime& Require();

    /// What the runtime was created with.
    const RuntimeOptions& Options() const { return options; }
    /// A number no other runtime of this process has had (1 for the first). Process-wide state
    /// that mirrors one runtime's services (its settings store) tells launches apart by it.
    std::uint64_t Id() const { return id; }
    /// Whether the calling thread is the one that created the runtime. Any thread.
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }

    /// Runs the start-up hooks (once; the first Tick calls it if the host did not). A hook
    /// that throws goes to the engine log and the next hook still runs.
    void Start();
    /// Whether Start has run.
    bool Started() const { return started; }

    /// One frame, realDeltaSeconds of real time after the previous one.
    void Tick(double realDeltaSeconds);

    /// When the next frame that does anything is due, for a host on a virtual clock (the
    /// simulator, tests; a game on a device steps every frame): a behaviour not yet started, a
    /// pointer event, a pending destruction, sound being made, a routine's wait or a
    /// behaviour's own NextWake.
    FrameWake NextWake();
    /// Lets up to `maxFrames` idle frames of `frameSeconds` each pass without running
    /// anything, stopping before the first frame that is due by NextWake or by `host` (the
    /// host's own next due time): frame count, clocks, the mixer's position and the UTC clock
    /// end exactly where that many Ticks would have left them, the floating-point sums
    /// included. Returns the frames skipped (0 when the next frame is due, before the first
    /// frame and after Quit).
    std::uint64_t SkipIdleFrames(double frameSeconds, std::uint64_t maxFrames,
                                 FrameWake host = FrameWake::Never());

    /// The application went to the background: every active Behaviour hears
    /// OnApplicationPause(true).
    void Pause();
    /// The application came back: every active Behaviour hears OnApplicationPause(false).
    void Resume();
    /// Ends the application once: every active Behaviour hears OnApplicationQuit, then the quit
    /// listeners run, then the settings store is saved. Later Ticks do nothing.
    void Quit();
    /// Whether Quit has run.
    bool HasQuit() const { return quit; }

    /// Destroys every scene object that is not marked to survive scene loads.
    void LoadScene();

    /// Seconds of game time since the first frame (the sum of the DeltaTime steps).
    double GameTime() const { return gameTime; }
    /// Seconds of real time since the first frame.
    double RealTime() const { return realTime; }
    /// This frame's game time step: its real time scaled by TimeScale.
    double DeltaTime() const { return deltaTime; }
    /// This frame's real time step.
    double UnscaledDeltaTime() const { return unscaledDeltaTime; }
    /// How fast game time runs against real time (1 at first; 0 freezes it).
    double TimeScale() const { return timeScale; }
    /// Sets the time scale; std::invalid_argument for a negative value or NaN.
    void SetTimeScale(double scale);
    /// Frames run so far.
    std::uint64_t FrameCount() const { return frameCount; }
    /// UTC now, in 100-ns ticks since 0001-01-01.
    std::int64_t UtcNowTicks() const;

    /// The application-wide settings.
    ApplicationSettings& Application() { return application; }

    /// The software mixer that plays the audio sources, made on first use; each Tick
    /// advances it by the frame's real time before the frame's scripts run.
    AudioMixer& Audio();

    /// The queue other threads post main-thread work to (vantrel/engine/MainThread.h); each
    /// Tick drains it before the frame's scripts run.
    const std::shared_ptr<MainThreadQueue>& MainQueue() const { return mainQueue; }

    /// Scene queries (the first live object with that name, or nullptr).
    SceneObject* Find(const std::string& name) const;
    /// Every live object with that name, in creation order.
    std::vector<SceneObject*> FindAll(const std::string& name) const;
    /// How many scene objects are live.
    std::size_t SceneObjectCount() const;
    /// The live scene objects, in creation order.
    std::vector<SceneObject*> SceneObjects() const;

    /// The display, the pointer and the layer names of this runtime: the host (or a test)
    /// sets the screen and the pointer, scenes name their layers.
    Screen& GetScreen() const { return *screen; }
    /// The pointer state.
    Input& GetInput() const { return *input; }
    /// The scene's layer names.
    Layers& GetLayers() const { return *layers; }
    /// What the platform says about the app, and the opener of web addresses.
    Platform& GetPlatform() const { return *platform; }

    /// Run at Quit, after every Behaviour has heard OnApplicationQuit: engine services that
    /// must flush (the settings store) hang here.
    using QuitListener = std::function<void()>;
    /// Adds a listener run at Quit, in the order added.
    void AddQuitListener(QuitListener listener);

    /// The app's settings store, `<dataDirectory>/settings.sqlite`, opened on first use (from any
    /// thread; std::logic_error when the runtime has no data directory). Quit saves it, after
    /// the quit listeners; a runtime destroyed without Quit drops what was not saved.
    SettingsStore& Store();
    /// The data assets of assetSource, or under assetRoot when there is no source.
    DataAssets& Assets();

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class RoutineHandle;
    friend void Destroy(SceneObject&);
    friend void Destroy(SceneObject&, double);
    friend void Destroy(Component&);
    friend void DestroyImmediate(SceneObject&);
    friend void DestroyImmediate(Component&);

    SceneObject& createSceneObject(std::string name);
    void registerBehaviour(Behaviour& behaviour);
    void unregisterBehaviour(Behaviour& behaviour);
    void destroySceneObjectNow(SceneObject& object);
    void releaseSceneObject(SceneObject& object);
    void scheduleDestroy(SceneObject* object, Component* component);
    void scheduleDestroyAfter(SceneObject& object, double delaySeconds);
    void scheduleTimedDestroyDue();
    void destroyDue();
    void bury(std::shared_ptr<Object> object);

    RoutineHandle startRoutine(Behaviour& owner, Routine routine);
    void resumeRoutine(RoutineState& state);
    static void stopRoutine(RoutineState& state);
    void stopRoutinesOf(const Behaviour& owner);
    void runRoutines();
    bool routineDue(const RoutineState& state) const;
    void advanceClocks(double realDeltaSeconds);

    template <class F>
    void forEachBehaviour(F&& call);

    RuntimeOptions options;
    std::uint64_t id;
    std::thread::id mainThread;
    bool started = false;
    bool quit = false;

    double gameTime = 0, realTime = 0, deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    std::uint64_t frameCount = 0;
    ApplicationSettings application;
    std::unique_ptr<AudioMixer> audio;  // before the scene: it outlives every source

    std::vector<std::shared_ptr<SceneObject>> objects;
    std::vector<Behaviour*> behaviours;  // creation order; nullptr entries are compacted
    bool behavioursDirty = false;
    int iterating = 0;
    struct PendingDestroy {
        SceneObject* object;
        Component* component;
    };
    std::vector<PendingDestroy> pendingDestroy;
    std::vector<std::shared_ptr<Object>> graveyard;  // destroyed, freed at the end of the frame
    std::vector<std::shared_ptr<RoutineState>> routines;
    std::vector<QuitListener> quitListeners;
    std::shared_ptr<MainThreadQueue> mainQueue;

    std::mutex servicesMutex;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<DataAssets> assets;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Input> input;
    std::unique_ptr<Layers> layers;
    std::unique_ptr<Platform> platform;
    struct TimedDestroy {
        Ref<SceneObject> object;
        double dueGameTime;
    };
    std::vector<TimedDestroy> timedDestroy;
};

}  // namespace Vantrel::Engine
