/*
 * Keeps one process-wide list of receivers and relays pause, resume and quit events to them
 * through a scene behaviour that registration creates when needed. Registration, removal and the
 * event methods share the object returned by state(), which is separate from the behaviour. No
 * lock protects that state, so callers must stay on one thread.
 */
#include "core/ManagersBehaviour.h"

#include <algorithm>
#include <stdexcept>

#include "engine/EngineLog.h"
#include "engine/SceneObject.h"

namespace Vantrel {
namespace {

struct DispatcherState {
    std::vector<CallbackObject*> callbackObjects;  // registration order, no duplicates
    Engine::Ref<ManagersBehaviour> instance;
};

DispatcherState& state() {
    // Because it is never destroyed, code that unregisters during static destruction still finds a
    // valid list.
    static auto* s = new DispatcherState();  // process-wide, never destroyed
    return *s;
}

}  // namespace

void ManagersBehaviour::RegisterCallbackObject(CallbackObject* obj) {
    if (!obj)
        throw std::invalid_argument("RegisterCallbackObject: the receiver is null");
    // Runs even when obj is already in the set, so registering again also revives a destroyed
    // dispatcher.
    createBehaviorIfNeed();
    auto& set = state().callbackObjects;
    if (std::find(set.begin(), set.end(), obj) == set.end())
        set.push_back(obj);
}

void ManagersBehaviour::UnRegisterCallbackObject(CallbackObject* obj) {
    auto& set = state().callbackObjects;
    set.erase(std::remove(set.begin(), set.end(), obj), set.end());
}

ManagersBehaviour* ManagersBehaviour::Instance() {
    return state().instance.Get();
}

std::vector<CallbackObject*> ManagersBehaviour::Receivers() {
    return state().callbackObjects;
}

void ManagersBehaviour::createBehaviorIfNeed() {
    if (state().instance.IsAlive())
        return;
    Engine::SceneObject& object = Engine::SceneObject::Create("~ManagersBehavior");
    object.DontDestroyOnLoad();
    state().instance = &object.AddComponent<ManagersBehaviour>();
}

void ManagersBehaviour::OnApplicationPause(bool pauseStatus) {
    // Each pass works on a copy: receivers that register or unregister others while being
    // called change the next event, not this one.
    const std::vector<CallbackObject*> logged = state().callbackObjects;
    for (CallbackObject* receiver : logged)
        Engine::EngineLog::Info(receiver->ToString());
    // Copied afresh, so changes made by the ToString calls above decide who is called here.
    const std::vector<CallbackObject*> called = state().callbackObjects;
    for (CallbackObject* receiver : called) {
        if (pauseStatus) {
            receiver->OnPause();
        } else {
            receiver->OnResume();
        }
    }
}

void ManagersBehaviour::OnApplicationQuit() {
    // The copy lets a receiver unregister inside OnQuit without invalidating this loop.
    const std::vector<CallbackObject*> called = state().callbackObjects;
    for (CallbackObject* receiver : called)
        receiver->OnQuit();
}

}  // namespace Vantrel
