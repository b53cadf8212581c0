#pragma once
/// @file
/// The engine's log: informational, warning and error messages, delivered to sinks that the
/// host (or a test) subscribes, and to standard error unless that is switched off.

#include <functional>
#include <string>
#include <string_view>

#include "vantrel/engine/base/Event.h"

namespace Vantrel::Engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

class EngineLog {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    /// Sinks may be added and removed from any thread; messages written from any thread.
    static EventToken AddSink(Sink sink);
    static void RemoveSink(EventToken token);

    /// Standard error output, on by default.
    static void SetConsoleOutput(bool enabled);
};

}  // namespace Vantrel::Engine
