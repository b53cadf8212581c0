#pragma once
/// @class Vantrel::ManagersBehaviour
/// ManagersBehaviour: the lifecycle dispatcher. A Behaviour on the persistent scene object
/// "~ManagersBehavior" that forwards the application's pause, resume and quit to every
/// registered receiver, in registration order. The receiver set belongs to the class: it
/// outlives the dispatcher object, which is made again on demand if it is ever destroyed.
/// Every member runs on the main thread (the thread of the runtime).

#include <vector>

#include "vantrel/core/CallbackObject.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/Object.h"

namespace Vantrel {

class ManagersBehaviour final : public Engine::Behaviour {
public:
    /// Creates the dispatcher if there is none, then adds obj (once: it is an identity set).
    /// std::invalid_argument for nullptr; needs a live runtime to make the dispatcher.
    static void RegisterCallbackObject(CallbackObject* obj);
    /// Removes obj; unknown objects and nullptr are ignored. Does not create the dispatcher;
    /// never throws. A pass in progress still calls obj.
    static void UnRegisterCallbackObject(CallbackObject* obj);

    /// The live dispatcher, or nullptr before the first registration (or after its scene
    /// object was destroyed). Never throws.
    static ManagersBehaviour* Instance();

    /// The registered receivers in registration order (a copy). Never throws.
    static std::vector<CallbackObject*> Receivers();

    /// Called by the runtime: writes every receiver to the engine log, then calls OnPause
    /// (true) or OnResume (false) of each in registration order. A receiver that throws is
    /// logged by the runtime and the rest still run.
    void OnApplicationPause(bool pauseStatus) override;
    /// Called by the runtime: OnQuit of every receiver in registration order.
    void OnApplicationQuit() override;
    /// Never: there is no Update, so it needs no frame of its own.
    Engine::FrameWake NextWake() override { return Engine::FrameWake::Never(); }

private:
    friend class CallbackObject;
    // A receiver is being destroyed: it leaves the set, and a pass in progress skips it.
    static void receiverDestroyed(const CallbackObject* obj);

    static void createBehaviorIfNeed();
};

}  // namespace Vantrel
