#pragma once
// ListenerEvent: an event of an ad listener. Anyone may subscribe and unsubscribe (from any
// thread); only the owning listener class raises it.

#include <cstddef>
#include <functional>
#include <utility>

#include "engine/Event.h"

namespace Vantrel {

template <class Owner, class... Args>
class ListenerEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler at the end of the list; a handler subscribed twice runs twice.
    Engine::EventToken Subscribe(Handler handler) { return event.Subscribe(std::move(handler)); }
    // Removes that one subscription; an unknown token is ignored.
    bool Unsubscribe(Engine::EventToken token) { return event.Unsubscribe(token); }
    std::size_t Count() const { return event.Count(); }

private:
    friend Owner;

    template <class... CallArgs>
    void invoke(CallArgs&&... args) const {
        event.Invoke(std::forward<CallArgs>(args)...);
    }

    Engine::Event<Args...> event;
};

}  // namespace Vantrel
