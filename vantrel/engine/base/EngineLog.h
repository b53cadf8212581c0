#pragma once
/// @file
/// The engine's log: informational, warning and error messages, delivered to sinks that the
/// host (or a test) subscribes, and to standard error unless that is switched off.

#include <functional>
#include <string>
#include <string_view>

#include "vantrel/engine/base/Event.h"

namespace Vantrel::Engine {

/// How serious a message is.
enum class LogLevel { Info, Warning, Error };

/// "Info", "Warning" or "Error".
std::string_view ToString(LogLevel level);

/// The engine log's entry points; every member is safe from any thread, and a sink runs on
/// the thread that wrote the message.
class EngineLog {
public:
    /// Receives each message with its level.
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes an informational message.
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    /// Writes a warning.
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    /// Writes an error.
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    /// Writes a message at `level` to standard error (when on) and to every sink.
    static void Write(LogLevel level, std::string_view message);

    /// Sinks may be added and removed from any thread; messages written from any thread.
    static EventToken AddSink(Sink sink);
    /// Removes the sink AddSink returned `token` for; an unknown token is ignored.
    static void RemoveSink(EventToken token);

    /// Standard error output, on by default.
    static void SetConsoleOutput(bool enabled);
};

}  // namespace Vantrel::Engine
