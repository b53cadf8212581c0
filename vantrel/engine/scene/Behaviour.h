#pragma once
/// @class Vantrel::Engine::Behaviour
/// Behaviour: a script component. The runtime calls Awake when it is attached, Start before
/// its first frame, Update every frame, OnApplicationPause(true/false) on pause and resume,
/// OnApplicationQuit at quit and OnDestroy when it goes. Update runs only while the
/// Behaviour is enabled and its scene object active in the hierarchy.
///
/// Threads: every hook runs on the runtime's main thread, and a Behaviour is used only there.

#include "vantrel/engine/FrameWake.h"
#include "vantrel/engine/Routine.h"
#include "vantrel/engine/scene/Component.h"

namespace Vantrel::Engine {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    /// Whether the Behaviour takes part in Start and Update (true at first).
    bool Enabled() const { return enabled; }
    /// Switches the Behaviour on or off; its routines keep running either way.
    void SetEnabled(bool value) { enabled = value; }
    /// Enabled, and its scene object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this Behaviour; its first step runs inside this call.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine (as RoutineHandle::Stop).
    void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
    /// Stops every routine this Behaviour started.
    void StopAllRoutines();

    /// Once, inside AddComponent.
    virtual void Awake() {}
    /// Once, in the first frame in which the Behaviour is active and enabled, before any Update.
    virtual void Start() {}
    /// Every frame while active and enabled.
    virtual void Update() {}
    /// Runtime::Pause (true) and Runtime::Resume (false), while the scene object is active.
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Runtime::Quit, while the scene object is active.
    virtual void OnApplicationQuit() {}
    /// When the Behaviour or its scene object is destroyed.
    virtual void OnDestroy() {}

    /// For a host that skips idle frames (the simulator; a game host steps every frame): the
    /// first frame whose Update does anything. Asked on the main thread between frames, only
    /// while the Behaviour is started, enabled and active. The default, every frame, is always
    /// right; a Behaviour whose Update waits for a time, or does nothing until something else
    /// happens, says so. Its routines are not its concern: the runtime knows their waits.
    virtual FrameWake NextWake() { return FrameWake::EveryFrame(); }

protected:
    Behaviour() = default;

private:
    friend class Runtime;
    friend class SceneObject;
    bool enabled = true;
    bool started = false;
};

}  // namespace Vantrel::Engine
