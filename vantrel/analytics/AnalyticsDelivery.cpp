/*
 * Turns deliveries into one-line text and passes them from one process-wide event to the debug
 * views. A view subscribes in its constructor, copies each delivery into a bounded list under its
 * mutex, and hands out copies, so readers never hold references into the list.
 */
#include "vantrel/analytics/AnalyticsDelivery.h"

#include "vantrel/engine/base/EngineLog.h"

namespace Vantrel {
namespace {

const char* kindName(AnalyticsDelivery::Kind kind) {
    using Kind = AnalyticsDelivery::Kind;
    switch (kind) {
        case Kind::Event:
            return "event";
        case Kind::UserProperty:
            return "user_property";
        case Kind::UserId:
            return "user_id";
        case Kind::StartLevel:
            return "start_level";
        case Kind::AchieveLevel:
            return "achieve_level";
        case Kind::AdImpression:
            return "ad_impression";
        case Kind::AdClick:
            return "ad_click";
        case Kind::Purchase:
            return "purchase";
        case Kind::InstallSource:
            return "install_source";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "call";
}

}  // namespace

std::string AnalyticsDelivery::ToString() const {
    std::string text = kindName(kind);
    if (!name.empty())
        text += " " + name;
    if (!parameters.empty()) {
        text += " {";
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (i > 0)
                text += ", ";
            text += parameters[i].ToString();
        }
        text += "}";
    }
    // A user id has no name, so value 42 gives `user_id "42"`, without the equals sign. Quotes
    // inside a value are not escaped.
    if (hasValue)
        text += (name.empty() ? " \"" : " = \"") + value + "\"";
    text += " ->";
    if (modules.empty())
        text += " (no module)";
    for (std::size_t i = 0; i < modules.size(); ++i)
        text += (i == 0 ? " " : ", ") + modules[i];
    return text;
}

Engine::Event<const AnalyticsDelivery&>& AnalyticsDelivery::Delivered() {
    static auto* event = new Engine::Event<const AnalyticsDelivery&>();  // never destroyed
    return *event;
}

AnalyticsDebugView::AnalyticsDebugView(std::size_t capacity_, bool echoToLog_)
    : capacity(capacity_ == 0 ? 1 : capacity_), echoToLog(echoToLog_) {
    // Subscribing comes last because a delivery may arrive on another thread at once. The
    // subscription is also the last member declared, so it is destroyed before the mutex and list
    // that add uses.
    subscription = AnalyticsDelivery::Delivered().SubscribeScoped(
        [this](const AnalyticsDelivery& delivery) { add(delivery); });
}

AnalyticsDebugView::~AnalyticsDebugView() = default;

void AnalyticsDebugView::add(const AnalyticsDelivery& delivery) {
    {
        std::lock_guard lock(mutex);
        // Capacity is at least 1, so this never erases from an empty list. With capacity 2 holding
        // A and B, adding C leaves B and C.
        if (deliveries.size() >= capacity)
            deliveries.erase(deliveries.begin());
        deliveries.push_back(delivery);
    }
    // Formats the caller's delivery outside the lock, since another thread may already have
    // evicted the stored copy. Concurrent deliveries can therefore be logged in a different order
    // from the list.
    if (echoToLog)
        Engine::EngineLog::Info("analytics: " + delivery.ToString());
}

std::vector<AnalyticsDelivery> AnalyticsDebugView::Deliveries() const {
    std::lock_guard lock(mutex);
    return deliveries;
}

std::vector<std::string> AnalyticsDebugView::Lines() const {
    std::vector<std::string> lines;
    std::lock_guard lock(mutex);
    lines.reserve(deliveries.size());
    for (const AnalyticsDelivery& delivery : deliveries)
        lines.push_back(delivery.ToString());
    return lines;
}

void AnalyticsDebugView::Clear() {
    std::lock_guard lock(mutex);
    deliveries.clear();
}

}  // namespace Vantrel
