#pragma once
// The text of the generated AdCategory header: the enumeration, one member per configured
// unit of each platform (each platform's members under its own conditional section), then
// the table of member names that the name-to-category conversion needs, since C++ keeps no
// member names at run time.

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel {

// The host's line terminator, which ends every line of the file except the member lines
// (those end in ",\n" on every host).
#if defined(_WIN32)
inline constexpr std::string_view kHostNewline = "\r\n";
#else
inline constexpr std::string_view kHostNewline = "\n";
#endif

// Category names as configured, in list order; each is trimmed, and a name that is empty
// once trimmed, or a decimal number (which stands for its placement by itself), gives no
// member. A member's value is its position among the platform's non-empty names. Throws
// std::invalid_argument naming the platform, the unit's index and its text, before any
// text is made, for a name that is not a usable identifier (blanks, quotes, line breaks,
// other punctuation, a leading digit, a keyword, a name the header declares, a reserved
// identifier), a number outside the 32-bit range, or two units that give one placement.
std::string AdCategorySource(const std::vector<std::string>& iosCategories,
                             const std::vector<std::string>& androidCategories);

}  // namespace Vantrel
