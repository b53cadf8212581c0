#pragma once
/// @file
/// The textual side of the category-name rule, shared by the conversion (AdCategory.h) and by
/// the generator of the AdCategory header (tools/), which must agree on it. Header-only: the
/// generator runs before the ads library can be built.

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

}  // namespace Vantrel::AdCategoryText
