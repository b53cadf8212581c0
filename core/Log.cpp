/*
 * Formats messages from arguments that are already text and hands the result to the engine log at
 * the given level.
 */
#include "core/Log.h"

#include <fmt/args.h>
#include <fmt/format.h>

namespace Vantrel {

std::string Log::Format(std::string_view message, const std::vector<std::string>& args) {
    // The argument count is known only at run time, hence the dynamic store. Every argument is a
    // string, so a numeric spec such as {0:d} ends in the catch below.
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& a : args)
        store.push_back(a);
    try {
        return fmt::vformat(message, store);
    } catch (const fmt::format_error& e) {
        return std::string(message) + " (format error: " + e.what() + ")";
    }
}

void Log::write(Engine::LogLevel level, std::string_view message, bool format,
                const std::vector<std::string>& args) {
    if (format) {
        Engine::EngineLog::Write(level, Format(message, args));
    } else {
        Engine::EngineLog::Write(level, message);
    }
}

}  // namespace Vantrel
