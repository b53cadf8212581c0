#pragma once
// ManagersBehaviour: the lifecycle dispatcher. A Behaviour on the persistent scene object
// "~ManagersBehavior" that forwards the application's pause, resume and quit to every
// registered receiver, in registration order. The receiver set belongs to the class: it
// outlives the dispatcher object, which is made again on demand if it is ever destroyed.

#include <vector>

#include "core/CallbackObject.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace Vantrel {

class ManagersBehaviour final : public Engine::Behaviour {
public:
    // Creates the dispatcher if there is none, then adds obj (once: it is an identity set).
    static void RegisterCallbackObject(CallbackObject* obj);
    // Removes obj; unknown objects are ignored. Does not create the dispatcher.
    static void UnRegisterCallbackObject(CallbackObject* obj);

    // The live dispatcher, or nullptr before the first registration (or after its scene
    // object was destroyed).
    static ManagersBehaviour* Instance();

    // The registered receivers in registration order (a copy).
    static std::vector<CallbackObject*> Receivers();

    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

private:
    friend class CallbackObject;
    // A receiver is being destroyed: it leaves the set, and a pass in progress skips it.
    static void receiverDestroyed(const CallbackObject* obj);

    static void createBehaviorIfNeed();
};

}  // namespace Vantrel
