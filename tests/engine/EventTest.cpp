#include "vantrel/engine/base/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Vantrel::Engine {
namespace {

TEST(Event, CallsHandlersInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    Event<int> event;
    std::vector<std::string> calls;
    auto h = [&](int v) { calls.push_back(std::string("h").append(std::to_string(v))); };
    event.Subscribe(h);
    event.Subscribe([&](int v) { calls.push_back(std::string("g").append(std::to_string(v))); });
    const EventToken second = event.Subscribe(h);
    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"h7", "g7", "h7"}));

    calls.clear();
    EXPECT_TRUE(event.Unsubscribe(second));
    EXPECT_FALSE(event.Unsubscribe(second));
    EXPECT_FALSE(event.Unsubscribe(0));
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"h1", "g1"}));
}

TEST(Event, ChangesDuringInvokeShowFromTheNextInvocation) {
    Event<> event;
    std::vector<int> calls;
    EventToken second = 0;
    event.Subscribe([&] {
        calls.push_back(1);
        event.Unsubscribe(second);
        event.Subscribe([&] { calls.push_back(3); });
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Event, AThrowingHandlerEndsTheInvocationAndLeavesTheEventUsable) {
    Event<> event;
    int after = 0;
    event.Subscribe([] { throw std::runtime_error("boom"); });
    event.Subscribe([&] { ++after; });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(event.Count(), 2u);
}

// Several threads subscribe and unsubscribe while others invoke: no subscription is lost,
// none survives its unsubscribe, and invocations never see a torn list.
TEST(Event, ConcurrentSubscribeUnsubscribeAndInvokeLoseNothing) {
    Event<int> event;
    constexpr int kThreads = 6;
    constexpr int kPerThread = 400;
    std::atomic<bool> stop{false};
    std::atomic<long> invoked{0};
    std::vector<std::thread> invokers;
    for (int i = 0; i < 2; ++i) {
        invokers.emplace_back([&] {
            while (!stop.load())
                event.Invoke(1);
        });
    }
    std::vector<std::vector<EventToken>> kept(kThreads);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                EventToken tok = event.Subscribe(
                    [&](int v) { invoked.fetch_add(v, std::memory_order_relaxed); });
                if (i % 2 == 0) {
                    EXPECT_TRUE(event.Unsubscribe(tok));
                } else {
                    kept[t].push_back(tok);
                }
            }
        });
    }
    for (auto& w : writers)
        w.join();
    stop = true;
    for (auto& r : invokers)
        r.join();

    EXPECT_EQ(event.Count(), static_cast<std::size_t>(kThreads * kPerThread / 2));
    std::set<EventToken> unique;
    for (const auto& k : kept)
        unique.insert(k.begin(), k.end());
    EXPECT_EQ(unique.size(), event.Count());
    const long before = invoked.load();
    event.Invoke(1);
    EXPECT_EQ(invoked.load() - before, static_cast<long>(event.Count()));
    for (EventToken tok : unique)
        EXPECT_TRUE(event.Unsubscribe(tok));
    EXPECT_TRUE(event.Empty());
}

TEST(Subscription, EndsWithItsScopeMovesWithItsOwnerAndResetsOnce) {
    Event<int> event;
    std::vector<std::string> heard;
    Subscription kept;
    {
        auto scoped =
            event.SubscribeScoped([&](int v) { heard.push_back("a" + std::to_string(v)); });
        Subscription moved = std::move(scoped);
        EXPECT_FALSE(scoped);
        EXPECT_TRUE(moved);
        kept = event.SubscribeScoped([&](int v) { heard.push_back("b" + std::to_string(v)); });
        event.Invoke(1);
    }  // `moved` ends here; the moved-from `scoped` had nothing left to remove
    event.Invoke(2);
    const auto token = kept.Token();
    kept.Reset();
    kept.Reset();
    event.Invoke(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_TRUE(event.Empty());
    EXPECT_FALSE(event.Unsubscribe(token));

    // Assigning over a live subscription ends the old one first.
    Subscription first = event.SubscribeScoped([](int) {});
    first = event.SubscribeScoped([](int) {});
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Subscription, MayOutliveItsEvent) {
    Subscription survivor;
    {
        Event<> event;
        survivor = event.SubscribeScoped([] {});
        EXPECT_EQ(event.Count(), 1u);
    }
    survivor.Reset();  // the event is gone: nothing to remove, nothing touched (ASan)
    EXPECT_FALSE(survivor);
}

TEST(Subscription, EndsSafelyOnOtherThreadsWhileTheEventIsRaised) {
    Event<> event;
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop.load())
            event.Invoke();
    });
    std::vector<std::thread> subscribers;
    for (int t = 0; t < 4; ++t) {
        subscribers.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                auto s = event.SubscribeScoped([&] { calls.fetch_add(1); });
        });
    }
    for (auto& t : subscribers)
        t.join();
    stop = true;
    raiser.join();
    EXPECT_TRUE(event.Empty());
}

struct Raiser;
template <class E>
concept OthersCanRaise = requires(const E& e) {
    e.Invoke(1);
};

struct Raiser {
    OwnedEvent<Raiser, int> OnValue;
    void Raise(int v) const { OnValue.Invoke(v); }
};

TEST(OwnedEvent, OthersSubscribeOnlyTheOwnerRaises) {
    static_assert(!OthersCanRaise<OwnedEvent<Raiser, int>>, "only the owner may raise");
    static_assert(OthersCanRaise<Event<int>>);
    Raiser raiser;
    std::vector<int> heard;
    const auto token = raiser.OnValue.Subscribe([&](int v) { heard.push_back(v); });
    {
        auto scoped = raiser.OnValue.SubscribeScoped([&](int v) { heard.push_back(10 * v); });
        raiser.Raise(1);
    }
    raiser.Raise(2);
    EXPECT_TRUE(raiser.OnValue.Unsubscribe(token));
    raiser.Raise(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
    EXPECT_TRUE(raiser.OnValue.Empty());
}

}  // namespace
}  // namespace Vantrel::Engine
