#pragma once
// A strict reader of the generated AdCategory header, for the generator's fuzz target and
// its replay: each platform section of the enumeration and of the name table, line by line.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Fuzz {

// The iOS and Android category lists an input stands for: names separated by a 0 byte; a 1
// byte ends the iOS list and starts the Android one.
std::array<std::vector<std::string>, 2> AdCategoryLists(std::span<const std::uint8_t> input);

// Whether `name` can stand as a member of the generated enumeration: an identifier of ASCII
// letters, digits and '_' not starting with a digit, no C++ keyword or alternative token,
// and none of the names the header itself declares or tests.
bool IsUsableMemberName(std::string_view name);

struct GeneratedSection {
    std::vector<std::string> members;                 // the enumeration's members, in order
    std::vector<std::optional<std::int64_t>> values;  // each member's stated value, if any
    std::vector<std::optional<std::string>> table;    // the name table's entries (nullptr: none)
    std::vector<std::string> names;                   // the table's strings, in order
};

// The section of `platform` ("VANTREL_PLATFORM_IOS"); nothing, with `problem` saying why,
// when the header is not in the generator's shape: member lines "Name," or "Name = N,", name
// lines "\"Name\"," with only \" and \\ escaped, or "nullptr,".
std::optional<GeneratedSection> ParseSection(std::string_view header, std::string_view platform,
                                             std::string& problem);

}  // namespace Vantrel::Fuzz
