// Compiled as an Android build: the generated header's Android section is the enumeration.
// The sample's Android list holds two numeric units before a named one.
#include <gtest/gtest.h>

#include <string_view>

#include "GeneratedSample/Assets/Scripts/Vantrel/Managers/GeneratedScripts/AdCategory.h"

namespace Vantrel {
namespace {

TEST(GeneratedAdCategoryAndroidTest, ANamedMemberAfterNumericUnitsKeepsItsListPosition) {
    static_assert(Banner == 2, "placements 0 and 1 belong to the numeric units");
    ASSERT_EQ(std::size(GeneratedAdCategory::MemberNames), 4u);
    EXPECT_EQ(GeneratedAdCategory::MemberNames[0], nullptr);
    EXPECT_EQ(GeneratedAdCategory::MemberNames[1], nullptr);
    EXPECT_EQ(std::string_view(GeneratedAdCategory::MemberNames[Banner]), "Banner");
    EXPECT_EQ(GeneratedAdCategory::MemberNames[3], nullptr);
    const AdCategory anyValue = static_cast<AdCategory>(12345);  // a variable holds any value
    EXPECT_EQ(static_cast<int>(anyValue), 12345);
}

}  // namespace
}  // namespace Vantrel
