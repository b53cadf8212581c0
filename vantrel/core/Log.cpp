#include "vantrel/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace Vantrel {
namespace {

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A finite number as exact decimal digits: the value is 0.d1d2d3… × 10^point. No leading
// zeros; no digits for zero. Formatting rounds these digits, so the rounding is that of the
// exact decimal value, as .NET's is.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }
};

// From text of the form "[-]digits[.digits][e[+|-]digits]", which fmt writes.
Decimal decimalOf(std::string_view text) {
    Decimal d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    int point = 0;
    bool seenPoint = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            seenPoint = true;
            continue;
        }
        if (d.digits.empty() && text[i] == '0') {
            if (seenPoint)
                --point;  // a leading zero after the point moves it
            continue;
        }
        d.digits += text[i];
        if (!seenPoint)
            ++point;
    }
    if (i < text.size())
        point += std::atoi(std::string(text.substr(i + 1)).c_str());
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    d.point = d.digits.empty() ? 0 : point;
    return d;
}

// Every digit of the double's exact value (a double has at most 767 significant digits).
Decimal exactDecimal(double value) {
    return decimalOf(fmt::format("{:.800e}", value));
}

// The shortest digits that read back as the same value, of a double or of a float.
Decimal shortestDecimal(double value, bool single) {
    return decimalOf(single ? fmt::format("{}", static_cast<float>(value))
                            : fmt::format("{}", value));
}

Decimal integerDecimal(const LogArgument& argument) {
    Decimal d;
    if (const auto* s = std::get_if<std::int64_t>(&argument.number)) {
        d.negative = *s < 0;
        const std::uint64_t magnitude = d.negative
                                            ? std::uint64_t{0} - static_cast<std::uint64_t>(*s)
                                            : static_cast<std::uint64_t>(*s);
        return decimalOf((d.negative ? "-" : "") + std::to_string(magnitude));
    }
    return decimalOf(std::to_string(std::get<std::uint64_t>(argument.number)));
}

// Keeps the first `keep` digits, rounding half away from zero on what is cut off.
void roundDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.point = 0;
}

char digitAt(const Decimal& d, int position) {
    return position >= 0 && position < static_cast<int>(d.digits.size())
               ? d.digits[static_cast<std::size_t>(position)]
               : '0';
}

// "1234567" → "1,234,567".
std::string grouped(const std::string& integer) {
    std::string out;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out += ',';
        out += integer[i];
    }
    return out;
}

// Fixed-point text with `decimals` digits after the point, grouped or not. The sign of a
// negative floating-point value stays when it rounds to zero ("-0.00"), as in .NET.
std::string fixedText(Decimal d, int decimals, bool group, bool keepNegativeZero) {
    roundDigits(d, d.point + decimals);
    std::string integer;
    for (int i = 0; i < std::max(d.point, 1); ++i)
        integer += d.point > 0 ? digitAt(d, i) : '0';
    std::string text = group ? grouped(integer) : integer;
    if (decimals > 0) {
        text += '.';
        for (int i = 0; i < decimals; ++i)
            text += digitAt(d, d.point + i);
    }
    const bool negative = d.negative && (keepNegativeZero || !d.IsZero());
    return negative ? "-" + text : text;
}

// "E+003" for the E format (at least three exponent digits), "E+15" for the general forms.
std::string exponentText(int exponent, char letter, int minimumDigits) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minimumDigits)
        digits.insert(0, static_cast<std::size_t>(minimumDigits) - digits.size(), '0');
    return std::string(1, letter) + (exponent < 0 ? '-' : '+') + digits;
}

// d.ddd with `decimals` digits after the point (all of them when negative), then the exponent.
std::string scientificText(const Decimal& d, int decimals, char letter, int minimumDigits) {
    std::string text(1, digitAt(d, 0));
    const int count = decimals >= 0 ? decimals : static_cast<int>(d.digits.size()) - 1;
    if (count > 0) {
        text += '.';
        for (int i = 1; i <= count; ++i)
            text += digitAt(d, i);
    }
    text += exponentText(d.IsZero() ? 0 : d.point - 1, letter, minimumDigits);
    return d.negative ? "-" + text : text;
}

// .NET's general form of digits already rounded: fixed-point without trailing zeros, or the
// exponent form when the point lies beyond `maxDigits` digits or more than three zeros in.
std::string generalText(const Decimal& d, int maxDigits, char letter) {
    if (d.IsZero())
        return d.negative ? "-0" : "0";
    if (d.point > maxDigits || d.point < -3)
        return scientificText(d, -1, letter, 2);
    std::string text;
    for (int i = 0; i < std::max(d.point, 1); ++i)
        text += d.point > 0 ? digitAt(d, i) : '0';
    if (static_cast<int>(d.digits.size()) > d.point) {
        text += '.';
        for (int i = std::min(d.point, 0); i < 0; ++i)
            text += '0';
        text += d.digits.substr(static_cast<std::size_t>(std::max(d.point, 0)));
    }
    return d.negative ? "-" + text : text;
}

// Invariant culture's words for the values that are no number.
std::optional<std::string> nonFiniteText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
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
    const auto* real = std::get_if<double>(&argument.number);
    const bool upper = kind >= 'A' && kind <= 'Z';
    switch (kind) {
        case 'D':
        case 'd':
        case 'X':
        case 'x': {
            if (real)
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
        case 'N':
        case 'n':
        case 'P':
        case 'p':
        case 'E':
        case 'e':
        case 'G':
        case 'g':
            break;
        default:
            throw FormatError("unsupported format string \"" + std::string(format) + "\"");
    }
    if (real) {
        if (std::optional<std::string> word = nonFiniteText(*real))
            return *word;
    }
    if ((kind == 'G' || kind == 'g') && precision <= 0) {
        // The shortest form, with the letter's case for the exponent.
        if (upper || argument.text.find('E') == std::string::npos)
            return argument.text;
        std::string text = argument.text;
        text[text.find('E')] = 'e';
        return text;
    }
    Decimal d = real ? exactDecimal(*real) : integerDecimal(argument);
    const bool keepNegativeZero = real != nullptr;
    switch (kind) {
        case 'F':
        case 'f':
            return fixedText(d, precision < 0 ? 2 : precision, false, keepNegativeZero);
        case 'N':
        case 'n':
            return fixedText(d, precision < 0 ? 2 : precision, true, keepNegativeZero);
        case 'P':
        case 'p':
            if (!d.IsZero())
                d.point += 2;  // times 100, exactly
            return fixedText(d, precision < 0 ? 2 : precision, true, keepNegativeZero) + " %";
        case 'E':
        case 'e': {
            // Six decimals by default and an exponent of at least three digits: 1.234568E+003.
            const int decimals = precision < 0 ? 6 : precision;
            roundDigits(d, decimals + 1);
            return scientificText(d, decimals, upper ? 'E' : 'e', 3);
        }
        default:  // G and g with a precision: that many significant digits
            roundDigits(d, precision);
            return generalText(d, precision, upper ? 'E' : 'e');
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
        std::optional<std::string_view> alignment;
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
        // As in .NET: white space may follow the index and surround the alignment's number,
        // but not come before the index ("{ 0}"), and a comma needs a number ("{0,}").
        const bool spaceFirst = !item.empty() && item.front() == ' ';
        item = trimmed(item);
        if (alignment)
            alignment = trimmed(*alignment);
        if (spaceFirst || item.empty() || item.size() > 6 ||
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
        if (alignment) {
            const bool left = !alignment->empty() && alignment->front() == '-';
            const std::string_view digits = left ? alignment->substr(1) : *alignment;
            if (digits.empty() || digits.size() > 4 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos) {
                throw FormatError("\"" + std::string(*alignment) + "\" is not an alignment");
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

std::string LogArgument::RealText(double value, bool single) {
    if (std::optional<std::string> word = nonFiniteText(value))
        return *word;
    // The shortest digits that read back; the exponent form from 15 digits for a double and
    // 7 for a float on ("1E+15", "1E+10"), or when the value is below 0.0001 ("1E-05").
    const Decimal d = shortestDecimal(value, single);
    const int maxDigits = std::max(static_cast<int>(d.digits.size()), single ? 7 : 15);
    return generalText(d, maxDigits, 'E');
}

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
