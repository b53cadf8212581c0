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
// member.
std::string AdCategorySource(const std::vector<std::string>& iosCategories,
                             const std::vector<std::string>& androidCategories);

}  // namespace Vantrel
