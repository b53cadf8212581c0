#pragma once
// VariableUpdateEvent: the event that tells which remote variables arrived. Anyone may
// subscribe and unsubscribe, from any thread; only the owning class raises it. The handler
// list is shared, so that work still scheduled by the owner (a delayed report) can raise it
// safely after the owner is gone.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"

namespace Vantrel {

// The names of the variables that arrived, read-only for the handlers.
using VariableNames = std::vector<std::string>;

template <class Owner>
class VariableUpdateEvent {
public:
    using Handler = std::function<void(const VariableNames&)>;

    // Adds a handler at the end of the list; a handler subscribed twice runs twice.
    Engine::EventToken Subscribe(Handler handler) { return event->Subscribe(std::move(handler)); }
    // Removes that one subscription; an unknown token is ignored.
    bool Unsubscribe(Engine::EventToken token) { return event->Unsubscribe(token); }
    std::size_t Count() const { return event->Count(); }

private:
    friend Owner;
    using Raw = Engine::Event<const VariableNames&>;

    std::shared_ptr<Raw> event = std::make_shared<Raw>();
};

}  // namespace Vantrel
