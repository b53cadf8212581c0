/*
 * Drives one process-wide game runtime: it owns the scene objects, the clocks, the routines and
 * the services, and steps them frame by frame. Tick moves the clocks, drains work posted by other
 * threads, then runs Start, pointer events, Update, routines and destruction in that order. Code
 * called in these passes may add or destroy behaviours, so passes go by index, removals leave
 * nullptr holes while a pass runs, and released objects wait in the graveyard until the frame
 * ends. NextWake and SkipIdleFrames read the same state to let idle frames pass without running
 * them.
 */
#include "vantrel/engine/Runtime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "vantrel/engine/MainThread.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/audio/DeviceAudioOutput.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/base/TypeName.h"
#include "vantrel/engine/input/Input.h"
#include "vantrel/engine/render/Layers.h"
#include "vantrel/engine/render/Screen.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/storage/DataAssets.h"
#include "vantrel/engine/storage/SettingsStore.h"

namespace Vantrel::Engine {
namespace {

std::atomic<Runtime*> currentRuntime{nullptr};
std::atomic<std::uint64_t> runtimesMade{0};

// 100-ns ticks between 0001-01-01 and the Unix epoch.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

void logFailure(std::string_view where, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        EngineLog::Error(std::string(where) + ": " + e.what());
    } catch (...) {
        EngineLog::Error(std::string(where) + ": unknown exception");
    }
}

}  // namespace

// Members are built in the order the header declares them, so options already holds the moved
// value when platform reads it. The id is drawn before the single-runtime check, so a refused
// construction uses up a number: ids are unique but may have gaps.
Runtime::Runtime(RuntimeOptions opts)
    : options(std::move(opts)),
      id(runtimesMade.fetch_add(1) + 1),
      mainThread(std::this_thread::get_id()),
      screen(std::make_unique<Screen>()),
      input(std::make_unique<Input>()),
      layers(std::make_unique<Layers>()),
      platform(std::make_unique<Platform>(options.dataDirectory, options.platform)) {
    Runtime* expected = nullptr;
    if (!currentRuntime.compare_exchange_strong(expected, this)) {
        // Throwing here means ~Runtime does not run, so the runtime already registered stays
        // registered.
        throw std::logic_error("a Runtime already exists in this process");
    }
    objects.reserve(64);
    behaviours.reserve(64);
    pendingDestroy.reserve(16);
    routines.reserve(16);
    mainQueue = detail::OpenMainThreadQueue();
}

Runtime::~Runtime() {
    detail::CloseMainThreadQueue(mainQueue);
    // Everything in the scene goes, survivors included.
    while (!objects.empty()) {
        SceneObject& root = objects.back()->GetTransform().Root().GetSceneObject();
        // destroySceneObjectNow does nothing for an object already marked destroyed, so such a
        // root is taken out of the list directly; otherwise this loop would never end.
        if (root.destroyed) {
            releaseSceneObject(root);
        } else {
            destroySceneObjectNow(root);
        }
    }
    for (const auto& r : routines)
        stopRoutine(*r);
    routines.clear();
    graveyard.clear();
    currentRuntime.store(nullptr);
}

Runtime* Runtime::Current() {
    return currentRuntime.load();
}

Runtime& Runtime::Require() {
    Runtime* r = currentRuntime.load();
    if (!r)
        throw std::logic_error("no Runtime exists: create one on the main thread first");
    return *r;
}

void Runtime::Start() {
    if (started)
        return;
    started = true;
    for (const StartupHook& hook : options.startupHooks) {
        if (!hook.run)
            continue;
        try {
            hook.run();
        } catch (...) {
            logFailure("start-up hook " + hook.name, std::current_exception());
        }
    }
}

template <class F>
void Runtime::forEachBehaviour(F&& call) {
    // A counter rather than a flag, because a callback can begin another pass. While it is above
    // zero, unregisterBehaviour only clears the slot: erasing slot 1 while i is 2 would move slot
    // 3 into 2, and ++i would step over it.
    ++iterating;
    // Index loop: behaviours added during the pass are appended and reached too.
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (!b || b->IsDestroyed())
            continue;
        try {
            call(*b);
        } catch (...) {
            logFailure(FullTypeName(typeid(*b)), std::current_exception());
        }
    }
    --iterating;
    if (iterating == 0 && behavioursDirty) {
        behaviours.erase(std::remove(behaviours.begin(), behaviours.end(), nullptr),
                         behaviours.end());
        behavioursDirty = false;
    }
}

void Runtime::Tick(double realDeltaSeconds) {
    if (!started)
        Start();
    if (quit)
        return;
    if (realDeltaSeconds < 0)
        realDeltaSeconds = 0;
    advanceClocks(realDeltaSeconds);
    // What other threads posted since the last frame, before this frame's scripts.
    mainQueue->Drain();

    forEachBehaviour([](Behaviour& b) {
        if (!b.started && b.IsActiveAndEnabled()) {
            b.started = true;
            b.Start();
        }
    });
    input->dispatchPointerEvents(*this);
    // Taken after the Start pass, so a behaviour added by a pointer handler or an Update waits for
    // its Start in the next frame.
    const std::size_t updating = behaviours.size();
    ++iterating;
    for (std::size_t i = 0; i < updating && i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (!b || b->IsDestroyed() || !b->started || !b->IsActiveAndEnabled())
            continue;
        try {
            b->Update();
        } catch (...) {
            logFailure(FullTypeName(typeid(*b)), std::current_exception());
        }
    }
    --iterating;
    runRoutines();
    scheduleTimedDestroyDue();
    destroyDue();
    if (iterating == 0 && behavioursDirty) {
        behaviours.erase(std::remove(behaviours.begin(), behaviours.end(), nullptr),
                         behaviours.end());
        behavioursDirty = false;
    }
    // Last, because destroyDue still follows raw pointers to objects that may have been destroyed
    // earlier in the frame.
    graveyard.clear();
}

void Runtime::advanceClocks(double realDeltaSeconds) {
    ++frameCount;
    unscaledDeltaTime = realDeltaSeconds;
    deltaTime = realDeltaSeconds * timeScale;
    realTime += realDeltaSeconds;
    gameTime += deltaTime;
    // What the previous frame started sounds over the time up to this frame.
    if (audio)
        audio->Advance(realDeltaSeconds);
}

FrameWake Runtime::NextWake() {
    // Queued destructions, the graveyard and posted work wait for a Tick to empty them, so no
    // frame may be skipped while one of them holds something. Answering EveryFrame before Start
    // and after Quit also makes SkipIdleFrames return 0.
    if (!started || quit || !pendingDestroy.empty() || !graveyard.empty() || !input->Idle() ||
        (audio && audio->Busy()) || mainQueue->HasPending())
        return FrameWake::EveryFrame();
    FrameWake wake = FrameWake::Never();
    for (const auto& state : routines) {
        if (state->finished)
            continue;
        switch (state->wait) {
            case RoutineState::Wait::None:
            case RoutineState::Wait::Frame:
                return FrameWake::EveryFrame();
            case RoutineState::Wait::GameTime:
                wake = wake.Sooner(FrameWake::AtGameTime(state->wakeAt));
                break;
            case RoutineState::Wait::RealTime:
                wake = wake.Sooner(FrameWake::AtRealTime(state->wakeAt));
                break;
        }
    }
    for (const TimedDestroy& due : timedDestroy) {
        if (due.object.IsAlive())
            wake = wake.Sooner(FrameWake::AtGameTime(due.dueGameTime));
    }
    // Index loop: a behaviour asked may, in principle, add another.
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (!b || b->IsDestroyed() || !b->IsActiveAndEnabled())
            continue;
        if (!b->started)
            return FrameWake::EveryFrame();
        // Stays EveryFrame if the behaviour's NextWake throws, so a failure costs an idle frame
        // rather than a missed one.
        FrameWake own = FrameWake::EveryFrame();
        try {
            own = b->NextWake();
        } catch (...) {
            logFailure(FullTypeName(typeid(*b)), std::current_exception());
        }
        if (own.IsEveryFrame())
            return own;
        wake = wake.Sooner(own);
    }
    return wake;
}

std::uint64_t Runtime::SkipIdleFrames(double frameSeconds, std::uint64_t maxFrames,
                                      FrameWake host) {
    if (maxFrames == 0 || !(frameSeconds > 0) || host.IsEveryFrame())
        return 0;
    const FrameWake wake = NextWake().Sooner(host);
    if (wake.IsEveryFrame())
        return 0;
    // The same sums, in the same order, as the Ticks these frames would have been; the first
    // frame whose clock reaches a wake time is left for the host to run.
    constexpr double kSlack = 1e-9;  // as for routine waits
    std::uint64_t skipped = 0;
    // With both clocks at 0, scale 1, frames of 0.25 s and a wake at game time 1.0, the clocks
    // move to 0.25, 0.5 and 0.75; the next sum reaches 1.0, so 3 frames are skipped and the host
    // runs the fourth.
    while (skipped < maxFrames) {
        if (realTime + frameSeconds + kSlack >= wake.realTime ||
            gameTime + frameSeconds * timeScale + kSlack >= wake.gameTime)
            break;
        advanceClocks(frameSeconds);
        ++skipped;
    }
    return skipped;
}

void Runtime::bury(std::shared_ptr<Object> object) {
    graveyard.push_back(std::move(object));
}

void Runtime::Pause() {
    forEachBehaviour([](Behaviour& b) {
        if (b.GetSceneObject().ActiveInHierarchy())
            b.OnApplicationPause(true);
    });
}

void Runtime::Resume() {
    forEachBehaviour([](Behaviour& b) {
        if (b.GetSceneObject().ActiveInHierarchy())
            b.OnApplicationPause(false);
    });
}

void Runtime::Quit() {
    if (quit)
        return;
    forEachBehaviour([](Behaviour& b) {
        if (b.GetSceneObject().ActiveInHierarchy())
            b.OnApplicationQuit();
    });
    // Set between the two rounds: behaviours hear the quit while HasQuit is still false, listeners
    // when it is true, and a listener that calls Quit again returns at once.
    quit = true;
    for (const QuitListener& listener : quitListeners) {
        try {
            listener();
        } catch (...) {
            logFailure("quit", std::current_exception());
        }
    }
    // Last, so that whatever the quit handlers wrote is saved too.
    std::unique_lock lock(servicesMutex);
    // The lock covers only the pointer read, so other threads can use Store and Assets during the
    // save. A store nobody opened is null and is not created just to be saved.
    SettingsStore* openStore = store.get();
    lock.unlock();
    if (openStore) {
        try {
            openStore->Save();
        } catch (...) {
            logFailure("quit", std::current_exception());
        }
    }
}

SettingsStore& Runtime::Store() {
    std::lock_guard lock(servicesMutex);
    if (!store) {
        if (options.dataDirectory.empty()) {
            throw std::logic_error(
                "the settings store needs a data directory: set RuntimeOptions::dataDirectory");
        }
        store = std::make_unique<SettingsStore>(options.dataDirectory / SettingsStore::kFileName);
    }
    return *store;
}

DataAssets& Runtime::Assets() {
    std::lock_guard lock(servicesMutex);
    if (!assets) {
        assets = options.assetSource ? std::make_unique<DataAssets>(options.assetSource)
                                     : std::make_unique<DataAssets>(options.assetRoot);
    }
    return *assets;
}

// Takes no lock, as the mixer belongs to the main thread. If opening the device throws, the mixer
// is kept without that output, so the call still succeeds and later calls do not try the device
// again.
AudioMixer& Runtime::Audio() {
    if (!audio) {
        audio = std::make_unique<AudioMixer>(options.assetRoot);
        audio->SetAssetSource(options.assetSource);
        if (options.audioOutput == AudioOutputChoice::Device) {
            try {
                audio->SetOutput(MakePlatformAudioOutput());
            } catch (const std::exception& e) {
                EngineLog::Warning(std::string("no sound device (") + e.what() +
                                   "): the sound is discarded");
            }
        }
    }
    return *audio;
}

void Runtime::AddQuitListener(QuitListener listener) {
    quitListeners.push_back(std::move(listener));
}

void Runtime::SetTimeScale(double scale) {
    // NaN fails every ordered comparison, so this form refuses it where scale < 0 would let it
    // through.
    if (!(scale >= 0))
        throw std::invalid_argument("time scale must be zero or positive");
    timeScale = scale;
}

std::int64_t Runtime::UtcNowTicks() const {
    if (options.virtualUtcStartTicks) {
        // A virtual clock 1.5 s into real time reads the start plus 15,000,000 ticks. It follows
        // realTime, so it ignores the time scale and moves with skipped frames as well.
        return *options.virtualUtcStartTicks + static_cast<std::int64_t>(realTime * 1e7);
    }
    using namespace std::chrono;
    const auto sinceEpoch =
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return kUnixEpochTicks + sinceEpoch / 100;
}

void Runtime::LoadScene() {
    // Collected first, because destroying objects can take entries out of the list being walked.
    // Only roots are tested; a child's own survival mark is not consulted here.
    std::vector<SceneObject*> doomed;
    for (const auto& o : objects) {
        if (!o->GetTransform().Parent() && !o->SurvivesSceneLoad() && !o->IsDestroyed())
            doomed.push_back(o.get());
    }
    for (SceneObject* o : doomed)
        destroySceneObjectNow(*o);
}

SceneObject* Runtime::Find(const std::string& name) const {
    for (const auto& o : objects) {
        if (!o->IsDestroyed() && o->Name() == name)
            return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Runtime::FindAll(const std::string& name) const {
    std::vector<SceneObject*> found;
    for (const auto& o : objects) {
        if (!o->IsDestroyed() && o->Name() == name)
            found.push_back(o.get());
    }
    return found;
}

std::size_t Runtime::SceneObjectCount() const {
    return static_cast<std::size_t>(std::count_if(objects.begin(), objects.end(),
                                                  [](const auto& o) { return !o->IsDestroyed(); }));
}

std::vector<SceneObject*> Runtime::SceneObjects() const {
    std::vector<SceneObject*> live;
    live.reserve(objects.size());
    for (const auto& o : objects) {
        if (!o->IsDestroyed()) {
            live.push_back(o.get());
        }
    }
    return live;
}

SceneObject& Runtime::createSceneObject(std::string name) {
    auto object = std::make_shared<SceneObject>(std::move(name), *this);
    objects.push_back(object);
    return *object;
}

void Runtime::registerBehaviour(Behaviour& behaviour) {
    behaviours.push_back(&behaviour);
}

void Runtime::unregisterBehaviour(Behaviour& behaviour) {
    // Comes before the lookup, so the owner's routines are stopped even if the behaviour is no
    // longer listed.
    stopRoutinesOf(behaviour);
    auto it = std::find(behaviours.begin(), behaviours.end(), &behaviour);
    if (it == behaviours.end())
        return;
    if (iterating > 0) {
        *it = nullptr;
        behavioursDirty = true;
    } else {
        behaviours.erase(it);
    }
}

void Runtime::destroySceneObjectNow(SceneObject& object) {
    if (object.destroyed)
        return;
    object.destroyNow();
}

void Runtime::releaseSceneObject(SceneObject& object) {
    // Keeps the object alive until this call returns: the caller may still be inside it.
    // The memory is freed at the end of the frame: the caller may still be running inside
    // one of the object's behaviours.
    auto it = std::find_if(objects.begin(), objects.end(),
                           [&](const auto& o) { return o.get() == &object; });
    if (it == objects.end())
        return;
    graveyard.push_back(std::move(*it));
    objects.erase(it);
}

void Runtime::scheduleDestroy(SceneObject* object, Component* component) {
    // One of the two pointers is enough, and the object wins if both are set. destroyPending makes
    // a second request for the same target a no-op, so it is queued once.
    Object* target = object ? static_cast<Object*>(object) : static_cast<Object*>(component);
    if (!target || target->destroyed || target->destroyPending)
        return;
    target->destroyPending = true;
    pendingDestroy.push_back({object, component});
}

void Runtime::scheduleDestroyAfter(SceneObject& object, double delaySeconds) {
    // Tested first, since NaN <= 0 is false and NaN would otherwise be stored as a due time.
    if (std::isnan(delaySeconds)) {
        throw std::invalid_argument("Destroy: the delay is not a number");
    }
    if (delaySeconds <= 0) {
        scheduleDestroy(&object, nullptr);
        return;
    }
    // At game time 10 a delay of 2.5 is due at 12.5, and a time scale of 0 holds it off. The Ref
    // lets the due check notice that the object went earlier.
    timedDestroy.push_back({Ref<SceneObject>(&object), gameTime + delaySeconds});
}

void Runtime::scheduleTimedDestroyDue() {
    constexpr double kSlack = 1e-9;  // as for routine waits
    std::erase_if(timedDestroy, [&](const TimedDestroy& due) {
        SceneObject* object = due.object.Get();
        if (!object) {
            return true;
        }
        if (gameTime + kSlack < due.dueGameTime) {
            return false;
        }
        scheduleDestroy(object, nullptr);
        return true;
    });
}

void Runtime::destroyDue() {
    // Destruction can schedule more destruction; those go in this frame too.
    for (std::size_t i = 0; i < pendingDestroy.size(); ++i) {
        // A copy, since destroyNow may schedule more, and growth of the vector would leave a
        // reference dangling.
        PendingDestroy due = pendingDestroy[i];
        if (due.object) {
            if (!due.object->destroyed)
                due.object->destroyNow();
        } else if (due.component && !due.component->destroyed) {
            due.component->GetSceneObject().removeComponent(*due.component);
        }
    }
    pendingDestroy.clear();
}

// Routines.

RoutineHandle Runtime::startRoutine(Behaviour& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->runtime = this;
    state->owner = &owner;
    state->root = routine.release();
    state->current = state->root;
    state->root.promise().state = state.get();
    state->suspendFrame = frameCount;
    // Listed before the first step, so that stopRoutinesOf finds it if the owner is unregistered
    // during that step.
    routines.push_back(state);
    resumeRoutine(*state);
    return RoutineHandle(state);
}

void Runtime::resumeRoutine(RoutineState& state) {
    state.running = true;
    state.wait = RoutineState::Wait::None;
    // Runs the innermost coroutine until the next wait. Within this one call a child that ends
    // hands over to its parent, so control can pass through several coroutine frames.
    state.current.resume();
    state.running = false;
    // Only the root's error is logged: a child's exception is rethrown in its parent, which may
    // catch it.
    if (state.root && state.root.done()) {
        if (state.root.promise().error)
            logFailure("routine", state.root.promise().error);
        state.finished = true;
    }
    // Also reached when stopRoutine marked the routine during its own step. Destroying the root
    // takes waiting children along, since each is owned by the ChildAwaiter in its parent's frame.
    if (state.finished && state.root) {
        state.root.destroy();
        state.root = {};
        state.current = {};
    }
}

void Runtime::stopRoutine(RoutineState& state) {
    if (state.finished)
        return;
    state.finished = true;
    // A coroutine may not be destroyed while it runs, so a routine that stops itself is only
    // marked here, and resumeRoutine frees the frame once the step returns. Until then the code
    // after Stop goes on to its next wait.
    if (!state.running && state.root) {
        state.root.destroy();
        state.root = {};
        state.current = {};
    }
}

void Runtime::stopRoutinesOf(const Behaviour& owner) {
    // Entries stay in the list, because runRoutines may be walking it; it drops the finished ones
    // after its pass.
    for (const auto& r : routines) {
        if (r->owner == &owner)
            stopRoutine(*r);
    }
}

bool Runtime::routineDue(const RoutineState& state) const {
    // A routine that suspended in frame 5 is first due in frame 6, so one started in Update does
    // not take a second step in the same Tick.
    if (state.finished || state.running || frameCount <= state.suspendFrame)
        return false;
    constexpr double kSlack = 1e-9;  // absorbs rounding of accumulated frame times
    switch (state.wait) {
        case RoutineState::Wait::None:
        case RoutineState::Wait::Frame:
            return true;
        case RoutineState::Wait::GameTime:
            // Ten steps of 0.1 add up to 0.9999999999999999, which the slack lets count as 1.0.
            return gameTime + kSlack >= state.wakeAt;
        case RoutineState::Wait::RealTime:
            return realTime + kSlack >= state.wakeAt;
    }
    return false;
}

void Runtime::runRoutines() {
    // Routines started during this pass have already taken their first step, so the count leaves
    // them for the next frame.
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count && i < routines.size(); ++i) {
        RoutineState& state = *routines[i];
        if (!routineDue(state))
            continue;
        // The routine may start others (appended) while it runs; hold it by index only.
        std::shared_ptr<RoutineState> keep = routines[i];
        resumeRoutine(state);
    }
    std::erase_if(routines, [](const auto& r) { return r->finished; });
}

}  // namespace Vantrel::Engine
