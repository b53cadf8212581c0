#pragma once
/// @class Vantrel::Engine::Behaviour
/// Behaviour: a script component. The runtime calls Awake when it is attached, Start before
/// its first frame, Update every frame, OnApplicationPause(true/false) on pause and resume,
/// OnApplicationQuit at quit and OnDestroy when it goes. Update runs only while the
/// Behaviour is enabled and its scene object active in the hierarchy.

#include "vantrel/engine/scene/Component.h"
#include "vantrel/engine/Routine.h"

namespace Vantrel::Engine {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this Behaviour; its first step runs inside this call.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

protected:
    Behaviour() = default;

private:
    friend class Runtime;
    friend class SceneObject;
    bool enabled = true;
    bool started = false;
};

}  // namespace Vantrel::Engine
