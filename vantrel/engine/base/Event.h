#pragma once
/// @class Vantrel::Engine::Event
/// Event<Args...>: the project's one multicast event. Handlers run in subscription order
/// on the invoking thread; subscribing and unsubscribing are safe from any thread.
/// Subscribe returns a token for Unsubscribe; SubscribeScoped returns a Subscription that
/// unsubscribes when it is destroyed, for subscribers that live shorter than the event.
/// OwnedEvent<Owner, Args...> is the face of an event that only its owner may raise.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Vantrel::Engine {

/// Identifies one subscription; 0 is never handed out.
using EventToken = std::uint64_t;

namespace EventDetail {

/// What a Subscription holds of its event: the event itself until the event is destroyed.
/// The mutex orders an unsubscribing Subscription against the event's destruction, so either
/// may go first, on any thread.
struct Anchor {
    std::mutex mutex;
    void* event = nullptr;
    bool (*unsubscribe)(void* event, EventToken token) = nullptr;
};

}  // namespace EventDetail

/// One subscription that ends when this object is destroyed or reset. Move-only; an empty
/// one (default-made, moved from, reset) does nothing. It may outlive its event: then it
/// has nothing left to remove.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    /// For Event::SubscribeScoped.
    Subscription(std::weak_ptr<EventDetail::Anchor> anchor, EventToken token)
        : anchor(std::move(anchor)), token(token) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    /// Takes the subscription over; `other` is left empty.
    Subscription(Subscription&& other) noexcept
        : anchor(std::move(other.anchor)), token(std::exchange(other.token, 0)) {}
    /// Ends the subscription held, then takes over `other`'s.
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            anchor = std::move(other.anchor);
            token = std::exchange(other.token, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    /// Unsubscribes now; afterwards this object is empty.
    void Reset() noexcept {
        if (token == 0)
            return;
        if (auto a = anchor.lock()) {
            std::lock_guard lock(a->mutex);
            if (a->event)
                a->unsubscribe(a->event, token);
        }
        anchor.reset();
        token = 0;
    }

    /// The token of the subscription held, 0 when empty.
    EventToken Token() const { return token; }
    /// Whether a subscription is held.
    explicit operator bool() const { return token != 0; }

private:
    std::weak_ptr<EventDetail::Anchor> anchor;
    EventToken token = 0;
};

template <class... Args>
class Event {
public:
    /// A handler: called with the event's arguments.
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (anchor) {
            std::lock_guard lock(anchor->mutex);
            anchor->event = nullptr;
        }
        delete current.load(std::memory_order_relaxed);
        reclaimRetired();
    }

    /// Adds a handler at the end of the list; the same callable may be added more than once
    /// and is then called once per subscription.
    EventToken Subscribe(Handler handler) {
        const EventToken token = nextToken.fetch_add(1, std::memory_order_relaxed);
        replace([&](const List* old) {
            auto* next = old ? new List(*old) : new List();
            next->push_back(Entry{token, handler});
            return next;
        });
        return token;
    }

    /// Subscribe, with a Subscription that removes the handler when it is destroyed.
    Subscription SubscribeScoped(Handler handler) {
        const EventToken token = Subscribe(std::move(handler));
        return Subscription(anchorOf(), token);
    }

    /// Removes one subscription; an unknown or already removed token is ignored.
    /// Returns whether a handler was removed.
    bool Unsubscribe(EventToken token) {
        bool removed = false;
        replace([&](const List* old) -> List* {
            removed = false;
            if (!old)
                return nullptr;
            auto* next = new List();
            next->reserve(old->size());
            for (const Entry& e : *old) {
                if (!removed && e.token == token) {
                    removed = true;
                    continue;
                }
                next->push_back(e);
            }
            if (!removed) {
                delete next;
                return nullptr;  // nothing to change
            }
            return next;
        });
        return removed;
    }

    /// Calls a snapshot of the handlers taken at the start of the call: a handler that
    /// subscribes or unsubscribes while being called changes the next invocation only.
    /// A handler that throws ends the invocation; the exception reaches the caller.
    template <class... CallArgs>
    void Invoke(CallArgs&&... args) const {
        ReaderScope scope(*this);
        const List* list = current.load(std::memory_order_seq_cst);
        if (!list)
            return;
        for (const Entry& e : *list)
            e.handler(args...);
    }

    /// The handlers of this moment, in subscription order: a copy that later subscriptions
    /// and removals leave as it is.
    std::vector<Handler> Snapshot() const {
        ReaderScope scope(*this);
        const List* list = current.load(std::memory_order_seq_cst);
        std::vector<Handler> handlers;
        if (list) {
            handlers.reserve(list->size());
            for (const Entry& e : *list)
                handlers.push_back(e.handler);
        }
        return handlers;
    }

    /// Whether no handler is subscribed.
    bool Empty() const {
        ReaderScope scope(*this);
        const List* list = current.load(std::memory_order_seq_cst);
        return !list || list->empty();
    }

    /// How many subscriptions there are.
    std::size_t Count() const {
        ReaderScope scope(*this);
        const List* list = current.load(std::memory_order_seq_cst);
        return list ? list->size() : 0;
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    // Readers announce themselves so that replaced lists are freed only once no reader
    // can still be walking them.
    struct ReaderScope {
        const Event& event;
        explicit ReaderScope(const Event& e) : event(e) {
            event.readers.fetch_add(1, std::memory_order_seq_cst);
        }
        ~ReaderScope() {
            if (event.readers.fetch_sub(1, std::memory_order_seq_cst) == 1 &&
                event.hasRetired.load(std::memory_order_seq_cst)) {
                event.reclaimRetired();
            }
        }
    };

    // Made on the first scoped subscription, so that events nobody subscribes to that way
    // allocate nothing for it.
    std::shared_ptr<EventDetail::Anchor> anchorOf() {
        std::lock_guard lock(anchorMutex);
        if (!anchor) {
            anchor = std::make_shared<EventDetail::Anchor>();
            anchor->event = this;
            anchor->unsubscribe = [](void* event, EventToken token) {
                return static_cast<Event*>(event)->Unsubscribe(token);
            };
        }
        return anchor;
    }

    template <class MakeNext>
    void replace(MakeNext makeNext) {
        for (;;) {
            List* next;
            {
                // The list we copy must stay alive while we copy it.
                ReaderScope scope(*this);
                List* old = current.load(std::memory_order_seq_cst);
                next = makeNext(static_cast<const List*>(old));
                if (!next)
                    return;
                if (current.compare_exchange_strong(old, next, std::memory_order_seq_cst)) {
                    retire(old);
                    return;
                }
            }
            delete next;
        }
    }

    void retire(const List* old) const {
        if (!old)
            return;
        std::lock_guard lock(retiredMutex);
        retired.push_back(old);
        hasRetired.store(true, std::memory_order_seq_cst);
    }

    // Frees the replaced lists when no reader is active. A reader that starts after the
    // check loads the current list, which is never among the retired ones.
    void reclaimRetired() const {
        std::vector<const List*> toFree;
        {
            std::lock_guard lock(retiredMutex);
            if (retired.empty() || readers.load(std::memory_order_seq_cst) != 0)
                return;
            toFree.swap(retired);
            hasRetired.store(false, std::memory_order_seq_cst);
        }
        for (const List* l : toFree)
            delete l;
    }

    std::atomic<List*> current{nullptr};
    std::atomic<EventToken> nextToken{1};
    mutable std::atomic<std::uint32_t> readers{0};
    mutable std::atomic<bool> hasRetired{false};
    mutable std::mutex retiredMutex;
    mutable std::vector<const List*> retired;
    std::mutex anchorMutex;
    std::shared_ptr<EventDetail::Anchor> anchor;
};

/// An event that everyone may subscribe to, from any thread, and only `Owner` may raise: the
/// events of listeners and managers (ad listeners, the purchase listener, conversions).
template <class Owner, class... Args>
class OwnedEvent {
public:
    /// A handler: called with the event's arguments, on the raising thread.
    using Handler = typename Event<Args...>::Handler;

    /// Adds a handler at the end of the list; a handler subscribed twice runs twice.
    EventToken Subscribe(Handler handler) { return event.Subscribe(std::move(handler)); }
    /// The same, ended when the returned Subscription is destroyed.
    Subscription SubscribeScoped(Handler handler) {
        return event.SubscribeScoped(std::move(handler));
    }
    /// Removes that one subscription; an unknown token is ignored.
    bool Unsubscribe(EventToken token) { return event.Unsubscribe(token); }
    /// How many subscriptions there are.
    std::size_t Count() const { return event.Count(); }
    /// Whether no handler is subscribed.
    bool Empty() const { return event.Empty(); }

private:
    friend Owner;

    template <class... CallArgs>
    void Invoke(CallArgs&&... args) const {
        event.Invoke(std::forward<CallArgs>(args)...);
    }
    std::vector<Handler> Snapshot() const { return event.Snapshot(); }

    Event<Args...> event;
};

}  // namespace Vantrel::Engine
