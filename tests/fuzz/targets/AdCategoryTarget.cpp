// The AdCategory generator with arbitrary category lists (AdCategoryLists). A list is refused with
// an error, or the header lists exactly the usable names: one member line per name that is not
// empty or a number once trimmed, each a plain C++ identifier that is no keyword, no symbol of the
// header itself and no repeat, with the name table spelling the same names.

#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/core/AdCategoryText.h"
#include "tests/fuzz/AdCategoryOutput.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tools/AdCategorySource.h"

namespace Vantrel::Fuzz {
namespace {

constexpr std::string_view kTarget = "ad_category";

}  // namespace

void AdCategoryGenerator(Input input) {
    const std::array<std::vector<std::string>, 2> lists = AdCategoryLists(input);

    std::string header;
    try {
        header = AdCategorySource(lists[0], lists[1]);
    } catch (const std::invalid_argument& refused) {
        VANTREL_FUZZ_CHECK(kTarget, *refused.what() != '\0', "a list was refused without a word");
        return;
    } catch (const std::runtime_error& refused) {
        VANTREL_FUZZ_CHECK(kTarget, *refused.what() != '\0', "a list was refused without a word");
        return;
    }

    const std::array<const char*, 2> platforms = {"VANTREL_PLATFORM_IOS",
                                                  "VANTREL_PLATFORM_ANDROID"};
    for (std::size_t p = 0; p < 2; ++p) {
        std::vector<std::string> expected;
        std::set<std::string> seen;
        for (const std::string& configured : lists[p]) {
            const std::string_view trimmed = AdCategoryText::Trim(configured);
            if (trimmed.empty() || AdCategoryText::IsDecimal(trimmed))
                continue;
            const std::string member(trimmed);
            VANTREL_FUZZ_CHECK(kTarget, IsUsableMemberName(member),
                               "the generator wrote the unusable name \"" + member + "\"");
            VANTREL_FUZZ_CHECK(kTarget, seen.insert(member).second,
                               "the generator wrote \"" + member + "\" twice");
            expected.push_back(member);
        }
        std::string problem;
        const std::optional<GeneratedSection> section = ParseSection(header, platforms[p], problem);
        VANTREL_FUZZ_CHECK(kTarget, section.has_value(),
                           "the header cannot be read back (" + problem + "):\n" + header);
        VANTREL_FUZZ_CHECK(
            kTarget, section->members == expected,
            std::string("the ") + platforms[p] + " members are not the list's names");
        VANTREL_FUZZ_CHECK(
            kTarget, section->names == expected,
            std::string("the ") + platforms[p] + " name table is not the list's names");
        // Stated values: each member's value is where the table names it.
        for (std::size_t m = 0; m < section->members.size(); ++m) {
            const std::optional<std::int64_t> value = section->values[m];
            if (!value)
                continue;
            VANTREL_FUZZ_CHECK(
                kTarget,
                *value >= 0 && static_cast<std::size_t>(*value) < section->table.size() &&
                    section->table[static_cast<std::size_t>(*value)] == section->members[m],
                "member " + section->members[m] + " = " + std::to_string(*value) +
                    " is not named at that position of the table");
        }
    }
}

}  // namespace Vantrel::Fuzz
