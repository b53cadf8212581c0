// Compiled as an iOS build: the generated header's iOS section is the enumeration.
#include <gtest/gtest.h>

#include <string_view>

#include "GeneratedSample/Assets/Scripts/Vantrel/Managers/GeneratedScripts/AdCategory.h"

namespace Vantrel {
namespace {

TEST(GeneratedAdCategoryTest, TheIosSectionCompilesAndItsNamesFollowTheMembers) {
    static_assert(Top == 0 && Bottom == 1);
    ASSERT_EQ(std::size(GeneratedAdCategory::MemberNames), 3u);
    EXPECT_EQ(std::string_view(GeneratedAdCategory::MemberNames[Top]), "Top");
    EXPECT_EQ(std::string_view(GeneratedAdCategory::MemberNames[Bottom]), "Bottom");
    EXPECT_EQ(GeneratedAdCategory::MemberNames[2], nullptr);
}

}  // namespace
}  // namespace Vantrel
