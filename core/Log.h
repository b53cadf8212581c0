#pragma once
// The kit's development log. Call it through the macros:
//
//     VANTREL_LOG_DEBUG("stage {0} cleared in {1} s", index, seconds);
//
// In a build without VANTREL_DEVELOPMENT_BUILD each call vanishes, arguments included
// (they are not evaluated). Messages use composite formatting: "{0}", "{1}", … stand for
// the arguments' text, a doubled brace for a literal one. Debug and Error write a message
// without arguments unchanged; Warn always formats, so its braces are always format syntax.

#include <string>
#include <string_view>
#include <vector>

#include "core/TextForm.h"
#include "engine/EngineLog.h"

namespace Vantrel {

class Log {
public:
    template <class... Args>
    static void Debug(std::string_view message, const Args&... args) {
        write(Engine::LogLevel::Info, message, sizeof...(Args) > 0, {TextForm(args)...});
    }
    template <class... Args>
    static void Warn(std::string_view message, const Args&... args) {
        write(Engine::LogLevel::Warning, message, true, {TextForm(args)...});
    }
    template <class... Args>
    static void Error(std::string_view message, const Args&... args) {
        write(Engine::LogLevel::Error, message, sizeof...(Args) > 0, {TextForm(args)...});
    }

    // Composite formatting of message against args. A malformed format writes the message
    // as it stands, followed by the reason, rather than failing the caller.
    static std::string Format(std::string_view message, const std::vector<std::string>& args);

private:
    static void write(Engine::LogLevel level, std::string_view message, bool format,
                      const std::vector<std::string>& args);
};

}  // namespace Vantrel

#if defined(VANTREL_DEVELOPMENT_BUILD)
#define VANTREL_LOG_DEBUG(...) ::Vantrel::Log::Debug(__VA_ARGS__)
#define VANTREL_LOG_WARN(...) ::Vantrel::Log::Warn(__VA_ARGS__)
#define VANTREL_LOG_ERROR(...) ::Vantrel::Log::Error(__VA_ARGS__)
#else
#define VANTREL_LOG_DEBUG(...) ((void)0)
#define VANTREL_LOG_WARN(...) ((void)0)
#define VANTREL_LOG_ERROR(...) ((void)0)
#endif
