/*
 * Writes each message to standard error first, when that is switched on, and then passes it to the
 * sinks on the same thread. The switch and the sink list are process-wide, and turning the console
 * off leaves the sinks unaffected.
 */
#include "vantrel/engine/base/EngineLog.h"

#include <atomic>
#include <cstdio>

namespace Vantrel::Engine {
namespace {

Event<LogLevel, std::string_view>& sinks() {
    // Leaving it allocated lets destructors of other static objects still log at exit.
    static auto* event = new Event<LogLevel, std::string_view>();  // never destroyed
    return *event;
}

std::atomic<bool> consoleOutput{true};

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void EngineLog::Write(LogLevel level, std::string_view message) {
    if (consoleOutput.load(std::memory_order_relaxed)) {
        const std::string_view name = ToString(level);
        // A string_view need not end in a null byte, so the precision, which must be an int,
        // bounds each text.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(message.size()), message.data());
    }
    sinks().Invoke(level, message);
}

EventToken EngineLog::AddSink(Sink sink) {
    return sinks().Subscribe(std::move(sink));
}

void EngineLog::RemoveSink(EventToken token) {
    sinks().Unsubscribe(token);
}

void EngineLog::SetConsoleOutput(bool enabled) {
    consoleOutput.store(enabled, std::memory_order_relaxed);
}

}  // namespace Vantrel::Engine
