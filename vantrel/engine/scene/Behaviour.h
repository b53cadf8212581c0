#pragma once
// Behaviour: a script component. The runtime calls Awake when it is attached, Start before
// its first frame, Update every frame, OnApplicationPause(true/false) on pause and resume,
// OnApplicationQuit at quit and OnDestroy when it goes. Update runs only while the
// Behaviour is enabled and its scene object active in the hierarchy.

#include "vantrel/engine/FrameWake.h"
#include "vantrel/engine/scene/Component.h"
#include "vantrel/engine/Routine.h"

namespace Vantrel::Engine {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this Behaviour; its first step runs inside this call.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    // For a host that skips idle frames (the simulator; a game host steps every frame): the
    // first frame whose Update does anything. Asked on the main thread between frames, only
    // while the Behaviour is started, enabled and active. The default, every frame, is always
    // right; a Behaviour whose Update waits for a time, or does nothing until something else
    // happens, says so. Its routines are not its concern: the runtime knows their waits.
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
