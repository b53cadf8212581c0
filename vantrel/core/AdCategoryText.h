#pragma once
/// @file
/// The textual side of the category-name rule, shared by the conversion (AdCategory.h) and by
/// the generator of the AdCategory header (tools/), which must agree on it. Header-only: the
/// generator runs before the ads library can be built.

#include <array>
#include <string_view>

namespace Vantrel::AdCategoryText {

/// White space as the configuration's editors know it: ASCII blanks and line breaks.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

/// `text` without leading and trailing white space (kWhiteSpace).
inline std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

/// An optional sign followed by one or more decimal digits: a name that stands for a number
/// rather than for a member.
inline bool IsDecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

/// Words a member may not take: the language's keywords and alternative tokens, and the
/// names the generated header itself declares or tests.
inline constexpr std::array<std::string_view, 104> kRefusedNames = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
    "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if",
    "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr",
    "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
    "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
    "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
    "while", "xor", "xor_eq", "final", "override", "import", "module",
    // The header's own symbols.
    "Vantrel", "AdCategory", "GeneratedAdCategory", "MemberNames", "VANTREL_PLATFORM_IOS",
    "VANTREL_PLATFORM_ANDROID", "NULL", "defined"};

/// Why a trimmed, non-empty, non-decimal name cannot be a member of the generated header
/// ("starts with a digit ..."), or null when it can.
inline const char* MemberNameRefusal(std::string_view name) {
    const auto isLetter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty())
        return "is empty";
    if (!isLetter(name.front())) {
        return isDigit(name.front()) ? "starts with a digit but is not a decimal number"
                                     : "does not start with an ASCII letter or an underscore";
    }
    for (char c : name) {
        if (!isLetter(c) && !isDigit(c)) {
            return "holds a character other than ASCII letters, digits and underscores (a "
                   "blank, a quote, a line break, '=' ...)";
        }
    }
    for (std::string_view refused : kRefusedNames) {
        if (name == refused)
            return "is a C++ keyword or a name the header itself declares";
    }
    if (name.find("__") != std::string_view::npos ||
        (name.size() > 1 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z')) {
        return "is an identifier reserved to the compiler";
    }
    return nullptr;
}

}  // namespace Vantrel::AdCategoryText
