#include "vantrel/core/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Vantrel {
namespace {

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "1234567.5" → "1,234,567.5": groups of three digits in the integer part.
std::string grouped(const std::string& digits) {
    const std::size_t signEnd = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    std::size_t integerEnd = digits.find('.');
    if (integerEnd == std::string::npos)
        integerEnd = digits.size();
    std::string out = digits.substr(0, signEnd);
    for (std::size_t i = signEnd; i < integerEnd; ++i) {
        if (i > signEnd && (integerEnd - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out + digits.substr(integerEnd);
}

// The text of a number under a standard format string (one letter, an optional precision).
std::string formatNumber(const LogArgument& argument, std::string_view format) {
    const char kind = format[0];
    int precision = -1;
    if (format.size() > 1) {
        const std::string digits(format.substr(1));
        if (digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
            throw FormatError("unsupported format string \"" + std::string(format) + "\"");
        precision = std::atoi(digits.c_str());
    }
    const bool isInteger = !std::holds_alternative<double>(argument.number);
    const double real = std::visit(
        [](auto v) -> double {
            if constexpr (std::is_same_v<decltype(v), std::monostate>) {
                return 0;
            } else {
                return static_cast<double>(v);
            }
        },
        argument.number);
    const bool upper = kind >= 'A' && kind <= 'Z';
    switch (kind) {
        case 'D':
        case 'd':
        case 'X':
        case 'x': {
            if (!isInteger)
                throw FormatError("format \"" + std::string(format) + "\" needs an integer");
            std::string text;
            bool negative = false;
            if (kind == 'D' || kind == 'd') {
                if (const auto* s = std::get_if<std::int64_t>(&argument.number); s && *s < 0) {
                    negative = true;
                    text = fmt::format("{}", std::uint64_t{0} - static_cast<std::uint64_t>(*s));
                } else {
                    text = argument.text;
                }
            } else {
                std::uint64_t bitsValue = 0;
                if (const auto* s = std::get_if<std::int64_t>(&argument.number)) {
                    bitsValue = static_cast<std::uint64_t>(*s);
                    if (argument.bits < 64)
                        bitsValue &= (std::uint64_t{1} << argument.bits) - 1;
                } else {
                    bitsValue = std::get<std::uint64_t>(argument.number);
                }
                text = upper ? fmt::format("{:X}", bitsValue) : fmt::format("{:x}", bitsValue);
            }
            if (precision > 0 && static_cast<int>(text.size()) < precision)
                text.insert(0, static_cast<std::size_t>(precision) - text.size(), '0');
            return negative ? "-" + text : text;
        }
        case 'F':
        case 'f':
            return fmt::format("{:.{}f}", real, precision < 0 ? 2 : precision);
        case 'N':
        case 'n':
            return grouped(fmt::format("{:.{}f}", real, precision < 0 ? 2 : precision));
        case 'P':
        case 'p':
            return grouped(fmt::format("{:.{}f}", real * 100, precision < 0 ? 2 : precision)) +
                   " %";
        case 'E':
        case 'e': {
            // Six decimals by default and an exponent of at least three digits: 1.234568E+003.
            std::string text = fmt::format("{:.{}e}", real, precision < 0 ? 6 : precision);
            const std::size_t e = text.find('e');
            return fmt::format("{}{}{}{:0>3}", std::string_view(text).substr(0, e),
                               upper ? 'E' : 'e', text[e + 1],
                               std::string_view(text).substr(e + 2));
        }
        case 'G':
        case 'g':
            if (precision <= 0)
                return argument.text;
            return upper ? fmt::format("{:.{}G}", real, precision)
                         : fmt::format("{:.{}g}", real, precision);
        default:
            throw FormatError("unsupported format string \"" + std::string(format) + "\"");
    }
}

std::string composite(std::string_view message, const std::vector<LogArgument>& args) {
    std::string out;
    std::size_t i = 0;
    while (i < message.size()) {
        const char c = message[i];
        if (c == '}') {
            if (i + 1 < message.size() && message[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatError("a closing brace without an opening one at position " +
                              std::to_string(i));
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < message.size() && message[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t close = message.find('}', i);
        if (close == std::string_view::npos)
            throw FormatError("an opening brace without a closing one at position " +
                              std::to_string(i));
        std::string_view item = message.substr(i + 1, close - i - 1);
        std::string_view format;
        if (const std::size_t colon = item.find(':'); colon != std::string_view::npos) {
            format = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        std::string_view alignment;
        if (const std::size_t comma = item.find(','); comma != std::string_view::npos) {
            alignment = item.substr(comma + 1);
            item = item.substr(0, comma);
        }
        auto trimmed = [](std::string_view text) {
            while (!text.empty() && text.front() == ' ')
                text.remove_prefix(1);
            while (!text.empty() && text.back() == ' ')
                text.remove_suffix(1);
            return text;
        };
        item = trimmed(item);
        alignment = trimmed(alignment);
        if (item.empty() || item.size() > 6 ||
            item.find_first_not_of("0123456789") != std::string_view::npos) {
            throw FormatError("\"{" + std::string(message.substr(i + 1, close - i - 1)) +
                              "}\" is not a placeholder");
        }
        const std::size_t index = static_cast<std::size_t>(std::atoi(std::string(item).c_str()));
        if (index >= args.size()) {
            throw FormatError("placeholder {" + std::to_string(index) + "} but " +
                              std::to_string(args.size()) + " argument(s)");
        }
        const LogArgument& argument = args[index];
        std::string text =
            (!format.empty() && !std::holds_alternative<std::monostate>(argument.number))
                ? formatNumber(argument, format)
                : argument.text;
        if (!alignment.empty()) {
            const bool left = alignment.front() == '-';
            const std::string_view digits = left ? alignment.substr(1) : alignment;
            if (digits.empty() || digits.size() > 4 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos) {
                throw FormatError("\"" + std::string(alignment) + "\" is not an alignment");
            }
            const std::size_t width =
                static_cast<std::size_t>(std::atoi(std::string(digits).c_str()));
            if (text.size() < width) {
                const std::string padding(width - text.size(), ' ');
                text = left ? text + padding : padding + text;
            }
        }
        out += text;
        i = close + 1;
    }
    return out;
}

}  // namespace

std::string Log::Format(std::string_view message, const std::vector<LogArgument>& args) {
    try {
        return composite(message, args);
    } catch (const FormatError& e) {
        return std::string(message) + " (format error: " + e.what() + ")";
    }
}

void Log::write(Engine::LogLevel level, std::string_view message, bool format,
                const std::vector<LogArgument>& args) {
    if (format) {
        Engine::EngineLog::Write(level, Format(message, args));
    } else {
        Engine::EngineLog::Write(level, message);
    }
}

}  // namespace Vantrel
