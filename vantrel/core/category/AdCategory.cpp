#include "vantrel/core/category/AdCategory.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "vantrel/core/AdCategoryText.h"

namespace Vantrel {
namespace {

[[noreturn]] void fail(std::string_view name, const char* why) {
    throw std::invalid_argument("AdCategory: \"" + std::string(name) + "\" " + why);
}

// The generated table ends with a null entry, so that it compiles with no members.
std::span<const char* const> generatedNames() {
    constexpr std::size_t count = std::size(GeneratedAdCategory::MemberNames) - 1;
    return {GeneratedAdCategory::MemberNames, count};
}

}  // namespace

std::span<const char* const> AdCategoryMemberNames() {
    return generatedNames();
}

AdCategory ToAdCategory(std::string_view name) {
    return ToAdCategory(name, generatedNames());
}

AdCategory ToAdCategory(std::string_view name, std::span<const char* const> memberNames) {
    const std::string_view text = AdCategoryText::Trim(name);
    if (AdCategoryText::IsDecimal(text)) {
        std::string_view digits = text;
        if (digits.front() == '+')
            digits.remove_prefix(1);  // from_chars takes a minus sign only
        std::int32_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size())
            fail(name, "is a number outside the 32-bit range");
        return static_cast<AdCategory>(value);
    }
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        const char* member = memberNames[i];
        if (member && text == std::string_view(member))
            return static_cast<AdCategory>(static_cast<std::int32_t>(i));
    }
    fail(name, "is neither a decimal number nor the name of an AdCategory member");
}

}  // namespace Vantrel
