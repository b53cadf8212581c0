#include "vantrel/remoteconfig/NumberText.h"

#include <fmt/format.h>

#include <locale.h>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace Vantrel {
namespace {

bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

bool consume(std::string_view& text, std::string_view prefix) {
    if (prefix.empty() || !text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Takes a leading sign off the text; true when it was negative.
bool takeSign(std::string_view& text, const NumberFormat& format) {
    if (consume(text, "-") || consume(text, format.negativeSign))
        return true;
    consume(text, "+");
    return false;
}

template <class T>
std::optional<T> parseInteger(std::string_view text, const NumberFormat& format) {
    text = trimmed(text);
    const bool negative = takeSign(text, format);
    if (text.empty())
        return std::nullopt;
    // The magnitude may reach one past the type's maximum (its minimum, negated).
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
    std::uint64_t magnitude = 0;
    for (char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        return static_cast<T>(magnitude);
    if (magnitude == limit)
        return std::numeric_limits<T>::min();
    return static_cast<T>(-static_cast<T>(magnitude));
}

// Takes the digits at the front of the text; how many there were.
std::size_t takeDigits(std::string_view& text, std::string& into) {
    std::size_t count = 0;
    while (!text.empty() && isDigit(text.front())) {
        into.push_back(text.front());
        text.remove_prefix(1);
        ++count;
    }
    return count;
}

// Takes an exponent ("e", an optional sign, digits) when one is there. False when the text
// has an "e" without digits after it.
bool takeExponent(std::string_view& text, std::string& into, const NumberFormat* format) {
    if (text.empty() || (text.front() != 'e' && text.front() != 'E'))
        return true;
    text.remove_prefix(1);
    into.push_back('e');
    if (consume(text, "-") || (format && consume(text, format->negativeSign)))
        into.push_back('-');
    else
        consume(text, "+");
    return takeDigits(text, into) > 0;
}

// The plain invariant form, "[+|-]digits[.digits][e[+|-]digits]" without group separators,
// as "[-]digits[.digits][e[-]digits]" for strtod; nothing when the text is not of that form.
// It reads the same on every device: "1.5" is one and a half under any locale.
std::optional<std::string> invariantFloatText(std::string_view text) {
    text = trimmed(text);
    std::string plain;
    if (consume(text, "-"))
        plain.push_back('-');
    else
        consume(text, "+");
    std::size_t digits = takeDigits(text, plain);
    if (consume(text, ".")) {
        plain.push_back('.');
        digits += takeDigits(text, plain);
    }
    if (digits == 0 || !takeExponent(text, plain, nullptr) || !text.empty())
        return std::nullopt;
    return plain;
}

// Whether the lengths of the integral part's digit groups are those of grouped digits: the
// first of one to three digits, every other of exactly three.
bool wholeGroups(const std::vector<std::size_t>& groups) {
    if (groups.size() < 2)
        return true;  // no group separator
    if (groups.front() < 1 || groups.front() > 3)
        return false;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        if (groups[i] != 3)
            return false;
    }
    return true;
}

// Rewrites a number of the locale's form as "[-]digits[.digits][e[-]digits]" for strtod,
// or gives nothing when the text is not of that form. A group separator stands only between
// whole groups of three digits before the decimal separator ("1.234,5" under a decimal
// comma), so a text of another form is not silently read as a different number.
std::optional<std::string> localFloatText(std::string_view text, const NumberFormat& format) {
    text = trimmed(text);
    std::string plain;
    if (takeSign(text, format))
        plain.push_back('-');
    const bool grouping =
        !format.groupSeparator.empty() && format.groupSeparator != format.decimalSeparator;
    std::vector<std::size_t> groups{takeDigits(text, plain)};
    while (grouping && groups.back() > 0 && consume(text, format.groupSeparator))
        groups.push_back(takeDigits(text, plain));
    if (!wholeGroups(groups))
        return std::nullopt;
    std::size_t digits = 0;
    for (std::size_t group : groups)
        digits += group;
    if (consume(text, format.decimalSeparator)) {
        plain.push_back('.');
        digits += takeDigits(text, plain);
    }
    if (digits == 0 || !takeExponent(text, plain, &format) || !text.empty())
        return std::nullopt;
    return plain;
}

// The "C" locale for strtod_l, whatever the process's locale is.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

template <class T>
std::optional<T> parseFloating(std::string_view text, const NumberFormat& format) {
    std::optional<std::string> plain = invariantFloatText(text);
    if (!plain)
        plain = localFloatText(text, format);
    if (!plain)
        return std::nullopt;
    char* end = nullptr;
    T value;
    if constexpr (std::is_same_v<T, float>)
        value = strtof_l(plain->c_str(), &end, cLocale());
    else
        value = strtod_l(plain->c_str(), &end, cLocale());
    if (end != plain->c_str() + plain->size() || std::isinf(value))
        return std::nullopt;  // the text is finite, so infinity means out of range
    return value;
}

std::string localized(std::string text, const NumberFormat& format) {
    if (format.decimalSeparator == ".")
        return text;
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, format.decimalSeparator);
    return text;
}

}  // namespace

std::string FormatGeneral(std::int32_t value, const NumberFormat&) {
    return fmt::format("{}", value);
}

std::string FormatGeneral(std::int64_t value, const NumberFormat&) {
    return fmt::format("{}", value);
}

std::string FormatGeneral(float value, const NumberFormat& format) {
    return localized(fmt::format("{}", value), format);
}

std::string FormatGeneral(double value, const NumberFormat& format) {
    return localized(fmt::format("{}", value), format);
}

std::optional<std::int32_t> ParseInt32(std::string_view text, const NumberFormat& format) {
    return parseInteger<std::int32_t>(text, format);
}

std::optional<std::int64_t> ParseInt64(std::string_view text, const NumberFormat& format) {
    return parseInteger<std::int64_t>(text, format);
}

std::optional<float> ParseFloat(std::string_view text, const NumberFormat& format) {
    return parseFloating<float>(text, format);
}

std::optional<double> ParseDouble(std::string_view text, const NumberFormat& format) {
    return parseFloating<double>(text, format);
}

}  // namespace Vantrel
