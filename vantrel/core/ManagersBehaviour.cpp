#include "vantrel/core/ManagersBehaviour.h"

#include <algorithm>
#include <stdexcept>

#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel {
namespace {

struct DispatcherState {
    std::vector<CallbackObject*> callbackObjects;  // registration order, no duplicates
    Engine::Ref<ManagersBehaviour> instance;
    // While a pass runs: the receivers destroyed since it began, which it must skip.
    int passesRunning = 0;
    std::vector<const CallbackObject*> destroyedDuringPass;
};

DispatcherState& state() {
    static auto* s = new DispatcherState();  // process-wide, never destroyed
    return *s;
}

}  // namespace

void ManagersBehaviour::RegisterCallbackObject(CallbackObject* obj) {
    if (!obj)
        throw std::invalid_argument("RegisterCallbackObject: the receiver is null");
    createBehaviorIfNeed();
    auto& set = state().callbackObjects;
    if (std::find(set.begin(), set.end(), obj) == set.end())
        set.push_back(obj);
}

void ManagersBehaviour::UnRegisterCallbackObject(CallbackObject* obj) {
    auto& set = state().callbackObjects;
    set.erase(std::remove(set.begin(), set.end(), obj), set.end());
}

void ManagersBehaviour::receiverDestroyed(const CallbackObject* obj) {
    auto& set = state().callbackObjects;
    set.erase(std::remove(set.begin(), set.end(), obj), set.end());
    if (state().passesRunning > 0)
        state().destroyedDuringPass.push_back(obj);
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

namespace {

// Marks a pass as running, so that receivers destroyed meanwhile are noted; the notes go when
// the outermost pass ends.
class PassScope {
public:
    PassScope() { ++state().passesRunning; }
    ~PassScope() {
        if (--state().passesRunning == 0)
            state().destroyedDuringPass.clear();
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

    // Each pass works on a copy: receivers that register or unregister others while being
    // called change the next event, not this one. Only a receiver that no longer exists is
    // left out.
    template <class Call>
    void ForEach(std::vector<CallbackObject*> receivers, Call call) {
        const std::size_t destroyedBefore = state().destroyedDuringPass.size();
        for (CallbackObject* receiver : receivers) {
            const auto& destroyed = state().destroyedDuringPass;
            if (destroyed.size() > destroyedBefore &&
                std::find(destroyed.begin() + static_cast<std::ptrdiff_t>(destroyedBefore),
                          destroyed.end(), receiver) != destroyed.end()) {
                continue;
            }
            call(*receiver);
        }
    }
};

}  // namespace

void ManagersBehaviour::OnApplicationPause(bool pauseStatus) {
    PassScope pass;
    pass.ForEach(state().callbackObjects,
                 [](CallbackObject& receiver) { Engine::EngineLog::Info(receiver.ToString()); });
    pass.ForEach(state().callbackObjects, [pauseStatus](CallbackObject& receiver) {
        if (pauseStatus) {
            receiver.OnPause();
        } else {
            receiver.OnResume();
        }
    });
}

void ManagersBehaviour::OnApplicationQuit() {
    PassScope pass;
    pass.ForEach(state().callbackObjects, [](CallbackObject& receiver) { receiver.OnQuit(); });
}

}  // namespace Vantrel
