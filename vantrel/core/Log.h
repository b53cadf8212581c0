#pragma once
/// @file
/// The kit's development log. Call it through the macros:
///
///     VANTREL_LOG_DEBUG("stage {0} cleared in {1} s", index, seconds);
///
/// In a build without VANTREL_DEVELOPMENT_BUILD each call vanishes, arguments included
/// (they are not evaluated). Messages use composite formatting: "{0}", "{1}", … stand for
/// the arguments' text, a doubled brace for a literal one. Debug and Error write a message
/// without arguments unchanged; Warn always formats, so its braces are always format syntax.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "vantrel/core/TextForm.h"
#include "vantrel/engine/base/EngineLog.h"

namespace Vantrel {

/// One argument of a log message: its text, and its value when it is a number, for the
/// numeric format strings ("{0:D2}", "{0:F3}", "{0:X}", …).
struct LogArgument {
    std::string text;  ///< the argument's text form (TextForm)
    /// The numeric value; monostate for a value that is not a number.
    std::variant<std::monostate, std::int64_t, std::uint64_t, double> number;
    int bits = 64;  ///< the width of an integer, for the hexadecimal form of a negative one

    /// The argument record of `value`.
    template <class T>
    static LogArgument Of(const T& value) {
        LogArgument argument{TextForm(value), {}, 64};
        if constexpr (std::is_enum_v<T>) {
            argument.number = static_cast<std::int64_t>(value);
            argument.bits = static_cast<int>(sizeof(T) * 8);
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                             !std::is_same_v<T, char>) {
            if constexpr (std::is_signed_v<T>) {
                argument.number = static_cast<std::int64_t>(value);
            } else {
                argument.number = static_cast<std::uint64_t>(value);
            }
            argument.bits = static_cast<int>(sizeof(T) * 8);
        } else if constexpr (std::is_floating_point_v<T>) {
            argument.number = static_cast<double>(value);
            argument.text = RealText(static_cast<double>(value), std::is_same_v<T, float>);
        }
        return argument;
    }

    /// The general text of a floating-point value, as .NET writes it ("0.1", "1E+15", "NaN"):
    /// the shortest digits that read back as the value (as a float when `single`).
    static std::string RealText(double value, bool single);
};

/// The development log's functions; call them through the VANTREL_LOG_* macros, which vanish
/// outside a development build. Any thread; messages go to the engine log.
class Log {
public:
    /// Info-level message (formatted only when there are arguments).
    template <class... Args>
    static void Debug(std::string_view message, const Args&... args) {
        write(Engine::LogLevel::Info, message, sizeof...(Args) > 0, {LogArgument::Of(args)...});
    }
    /// Warning-level message (always formatted).
    template <class... Args>
    static void Warn(std::string_view message, const Args&... args) {
        write(Engine::LogLevel::Warning, message, true, {LogArgument::Of(args)...});
    }
    /// Error-level message (formatted only when there are arguments).
    template <class... Args>
    static void Error(std::string_view message, const Args&... args) {
        write(Engine::LogLevel::Error, message, sizeof...(Args) > 0, {LogArgument::Of(args)...});
    }

    /// Composite formatting of message against args, as .NET's with the invariant culture:
    /// "{index[,alignment][:format]}", a doubled brace for a literal one. Alignment pads with
    /// spaces (to the left when positive, to the right when negative); white space may follow
    /// the index and surround the alignment, but "{ 0}" and "{0,}" are format errors. Numbers
    /// take the standard format strings D, X, F, N, E, P and G with an optional precision;
    /// other values ignore the format string. As in .NET:
    ///   - F, N, P and E (and G with a precision) round the exact decimal value half away from
    ///     zero ("{0:F0}" of 2.5 is "3", "{0:F2}" of 0.125 is "0.13"); 64-bit integers are
    ///     exact under every format ("{0:N0}" of INT64_MAX is "9,223,372,036,854,775,807");
    ///   - a floating-point value without a format (or with G) is the shortest text that reads
    ///     back, in exponent form with a capital E and at least two exponent digits where .NET
    ///     switches to it: from 15 digits before the point for a double (1E+15), 7 for a float
    ///     (1E+10 for 1e10f), and below 0.0001 (1E-05);
    ///   - NaN and the infinities are "NaN", "Infinity" and "-Infinity" under every format.
    /// Kept narrower than .NET on purpose: custom format strings ("0.00", "#,##0") and the R
    /// format are not supported, a precision has at most two digits ("F99" at most), an
    /// alignment at most four, and an index at most six. A malformed or unsupported format
    /// writes the message as it stands, followed by the reason, rather than failing the caller.
    static std::string Format(std::string_view message, const std::vector<LogArgument>& args);

private:
    static void write(Engine::LogLevel level, std::string_view message, bool format,
                      const std::vector<LogArgument>& args);
};

}  // namespace Vantrel

#if defined(VANTREL_DEVELOPMENT_BUILD)
/// Log::Debug in a development build; nothing, arguments unevaluated, otherwise.
#define VANTREL_LOG_DEBUG(...) ::Vantrel::Log::Debug(__VA_ARGS__)
/// Log::Warn in a development build; nothing otherwise.
#define VANTREL_LOG_WARN(...) ::Vantrel::Log::Warn(__VA_ARGS__)
/// Log::Error in a development build; nothing otherwise.
#define VANTREL_LOG_ERROR(...) ::Vantrel::Log::Error(__VA_ARGS__)
#else
#define VANTREL_LOG_DEBUG(...) ((void)0)
#define VANTREL_LOG_WARN(...) ((void)0)
#define VANTREL_LOG_ERROR(...) ((void)0)
#endif
