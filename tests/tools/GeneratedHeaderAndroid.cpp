// Compiled as an Android build: the generated header's Android section is the enumeration;
// the sample's Android list has no members, and the header still compiles.
#include <gtest/gtest.h>

#include "GeneratedSample/Assets/Scripts/Vantrel/Managers/GeneratedScripts/AdCategory.h"

namespace Vantrel {
namespace {

TEST(GeneratedAdCategoryAndroidTest, AnEmptySectionStillCompiles) {
    ASSERT_EQ(std::size(GeneratedAdCategory::MemberNames), 1u);
    EXPECT_EQ(GeneratedAdCategory::MemberNames[0], nullptr);
    const AdCategory anyValue = static_cast<AdCategory>(12345);  // a variable holds any value
    EXPECT_EQ(static_cast<int>(anyValue), 12345);
}

}  // namespace
}  // namespace Vantrel
